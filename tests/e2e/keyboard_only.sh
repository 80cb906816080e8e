#!/bin/bash
# Tolvane with the keyboard alone, and where the focus is after every step,
# as the accessibility bus reports it:
#  - the focus starts on the file list; Tab and Shift+Tab go round the
#    controls in the template's order;
#  - files added through ファイル選択 with Space; a preset chosen with the
#    arrow keys; 変換して保存 with Enter; the folder typed; the completion
#    boxes answered with Enter; a second run answers the overwrite question
#    with its keys;
#  - Alt+Space opens the menu with the about box, which Enter closes;
#  - 終了 with Space ends the program;
#  - after every box and dialog the focus is back on the control it left.
# The copies are checked on disk. No mouse anywhere.
# Usage: keyboard_only.sh <Tolvane> <artifact folder>
source "$(dirname "$0")/tolvane_user.sh"
source "$(dirname "$0")/accessibility_bus.sh"

# The main window's tab stops in the template's order, as the bus names them.
tab_order=(
  "list|変換ファイル|label:変換ファイル|"
  "list|拡張子|label:拡張子|"
  "push button|ファイル選択||"
  "push button|変換して保存||"
  "push button|取り消し||"
  "push button|終了||"
  "push button|全て取り消し||"
  "text|指定|label:指定|"
)
focus_is() { a11y focus Tolvane "$1" >/dev/null || fail "the focus is not on '$1'"; }

start_desktop
start_accessibility_bus
make_sources
keys_for_text "報告書"
start_tolvane
focus_is "${tab_order[0]}"
tab_round_trip

# The files $@ through the focused ファイル選択, pressed with Space.
add_files_by_keys() {
  local file
  for file in "$@"; do
    press space
    fill_name_and_confirm '^開く$' "$file"
    back_at_main
    focus_is "push button|ファイル選択||"
  done
}
# From ファイル選択: ".doc", the second preset, by arrow keys; then
# 変換して保存 with Enter, into the folder $1.
convert_to_doc_by_keys() {
  tab_from 2 -1
  press Home Down
  wait_for 5 preset_highlighted || fail "no preset shows as selected"
  tab_from 1 2
  press Return
  choose_folder "$1"
}

tab_from 0 2
add_files_by_keys "$src/報告書.txt" "$src/b.data.txt"
convert_to_doc_by_keys "$dest"
answer_box '^Tolvane$' Return
answer_box '^Tolvane$' Return
back_at_main
focus_is "push button|変換して保存||"
holds_copies_of_sources "$dest" .doc

# Again onto the same names: No keeps the first, Yes replaces the second.
older_files 報告書.doc b.doc
tab_from 3 -1
add_files_by_keys "$src/報告書.txt" "$src/b.data.txt"
convert_to_doc_by_keys "$dest"
answer_box '^上書き$' alt+n
answer_box '^上書き$' alt+y
answer_box '^Tolvane$' Return
back_at_main
focus_is "push button|変換して保存||"
holds_exactly "$dest" 報告書.doc b.doc
same_bytes "$e2e_tmp/報告書.doc.before" "$dest/報告書.doc"
same_bytes "$src/b.data.txt" "$dest/b.doc"
sources_unchanged

# The about box from the dialog's menu.
press alt+space
wait_for 5 has_popup Tolvane || fail "Alt+Space opened no menu"
press a
answer_box 'ﾊﾞｰｼﾞｮﾝ情報$' Return about_box
back_at_main
focus_is "push button|変換して保存||"

# 終了, two stops on, with Space.
tab_from 3 2
press space
expect_exited Tolvane 終了
echo PASS
