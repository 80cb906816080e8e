#!/bin/bash
# What a screen reader learns of Tolvane, read through the desktop's
# accessibility bus with a screen reader's own client library:
#  - every control of the main window, in the template's order, with its
#    role, its name and the text it is labelled by;
#  - the focus where the window starts, and back on its control after the
#    warning, the open-file dialog and the progress window;
#  - the texts of the warning the main window owns and of the overwrite
#    question, which has no owner;
#  - the progress window while a copy held back by a slow disk runs: its bar
#    reports a value that moves, the file's name and the time left are read.
# The tree as read is left beside the screenshots (accessible_tree.txt).
# Usage: screen_reader.sh <Tolvane> <artifact folder> <slow disk library>
source "$(dirname "$0")/tolvane_user.sh"
source "$(dirname "$0")/accessibility_bus.sh"
slow_disk=$3

start_desktop
start_accessibility_bus
make_sources large.bin $((64 << 20))
older_files large.doc

LD_PRELOAD="$slow_disk" start_tolvane
a11y tree >"$artifacts/accessible_tree.txt" || fail "Tolvane's windows are not on the accessibility bus"
a11y controls Tolvane \
  "list|変換ファイル|label:変換ファイル|" \
  "list|拡張子|label:拡張子|" \
  "push button|ファイル選択||" \
  "push button|変換して保存||" \
  "label|変換ファイル||list:変換ファイル" \
  "label|拡張子||list:拡張子" \
  "push button|取り消し||" \
  "push button|終了||" \
  "push button|全て取り消し||" \
  "text|指定|label:指定|" \
  "label|指定||text:指定" || fail "the main window's controls are not named and labelled as their labels say"
a11y focus Tolvane "list|変換ファイル|label:変換ファイル|" >/dev/null || fail "the focus does not start on the file list"

# A box the main window owns: its text is read, and the focus goes back.
press_button convert
await_window box '^Tolvane$' "$main"
a11y texts Tolvane "拡張子またはファイルを選択してください。" >"$artifacts/warning_box.txt" ||
  fail "the warning's text cannot be read"
press Return
wait_for 10 gone "$box" || fail "the warning did not close on Enter"
back_at_main
a11y focus Tolvane "push button|変換して保存||" >/dev/null || fail "the focus did not come back to 変換して保存"

add_file "$src/large.bin"
a11y focus Tolvane "push button|ファイル選択||" >/dev/null || fail "the focus did not come back to ファイル選択"
select_preset 1
convert_into "$dest"
await_window question '^上書き$' "$main"
a11y texts 上書き "すでにファイルlarge.docがディレクトリ内に存在します。"$'\n'" 上書きしますか？" \
  >"$artifacts/overwrite_question.txt" || fail "the overwrite question's text cannot be read"
press alt+y
await_window progress '^コピー中$' "$main"
a11y progress コピー中 >"$artifacts/progress_window.txt" || fail "the progress bar reports no value that moves"
a11y texts コピー中 '.*large\.bin' '残り時間: .+' >/dev/null || fail "the file name or the time left cannot be read"
press Escape
wait_for 10 gone "$progress" || fail "the progress window did not close on Escape"
back_at_main
a11y focus Tolvane "push button|変換して保存||" >/dev/null || fail "the focus did not come back to 変換して保存"
same_bytes "$e2e_tmp/large.doc.before" "$dest/large.doc"
quit_tolvane
echo PASS
