#!/bin/bash
# The whole road, twice: files gathered, ".doc" picked from the presets, a
# folder chosen, every completion answered; then a second run with "TXT"
# typed, into the same folder, where both names are taken and the overwrite
# question is answered Yes once and No once (the replaced file goes to the
# trash); while it waits the main window still takes a click. Copies are
# checked byte for byte, the sources never change. Last, F1 opens the manual
# once.
# Usage: whole_road.sh <Tolvane> <artifact folder>
source "$(dirname "$0")/tolvane_user.sh"

begin_road
add_both_sources
select_preset 1
screenshot main_with_files_listed
convert_into "$dest" folder_chooser
answer_box '^Tolvane$' Return completion_box
answer_box '^Tolvane$' Return
back_at_main
holds_copies_of_sources "$dest" .doc
sources_unchanged
# The list was emptied by the run.
expect_warning empty_list_warning
quit_tolvane

older_files 報告書.TXT b.TXT

start_tolvane
type_extension TXT
add_both_sources
convert_into "$dest"
# The question has no owner: while it waits, a real click on the main
# window's ファイル選択 opens the open-file dialog. The question is moved
# out of the way first, so the click lands on the main window.
await_window question '^上書き$' "$main"
screenshot overwrite_question
xdotool windowmove "$question" 0 0
press_button select
await_window opener '^開く$' "$main"
press Escape
wait_for 10 gone "$opener" || fail "the open-file dialog did not close on Escape"
xdotool windowactivate --sync "$question" 2>/dev/null
wait_for 5 focused "$question" || fail "the question did not take the focus back"
press alt+y
wait_for 10 gone "$question" || fail "the question did not close on alt+y"
answer_box '^Tolvane$' Return
answer_box '^上書き$' alt+n
back_at_main
holds_exactly "$dest" 報告書.doc b.doc 報告書.TXT b.TXT
same_bytes "$src/報告書.txt" "$dest/報告書.TXT"
same_bytes "$e2e_tmp/b.TXT.before" "$dest/b.TXT"
# The replaced file is in the desktop's trash, as a trash client reads it:
# listed under its original path, and only that one.
trash="$app_home/.local/share/Trash"
same_bytes "$e2e_tmp/報告書.TXT.before" "$trash/files/報告書.TXT"
# (trash-list also lists the trashes of other file systems this machine has.)
listed=$(XDG_DATA_HOME="$app_home/.local/share" trash-list 2>&1) || fail "trash-list failed: $listed"
ours=$(printf '%s\n' "$listed" | grep -F " $dest/")
[ "$(printf '%s\n' "$ours" | grep -c .)" -eq 1 ] && [[ "$ours" == *" $dest/報告書.TXT" ]] ||
  fail "trash-list does not show the replaced file alone: $listed"
sources_unchanged
# The list is empty again, while the edit box still holds "TXT": a new
# file is copied under it without typing.
expect_warning
mkdir "$e2e_tmp/dest2"
add_file "$src/b.data.txt"
convert_into "$e2e_tmp/dest2"
answer_box '^Tolvane$' Return
back_at_main
holds_exactly "$e2e_tmp/dest2" b.TXT
same_bytes "$src/b.data.txt" "$e2e_tmp/dest2/b.TXT"
sources_unchanged
quit_tolvane

# F1 opens the manual beside the program once, at the main window's
# section, through the desktop's opener: a stand-in here that writes down
# what it is given.
PATH="$(stand_in_opener "$e2e_tmp/opened.log"):$PATH" start_tolvane
press F1
opened() { [ -s "$e2e_tmp/opened.log" ]; }
wait_for 10 opened || fail "F1 did not open the manual"
quit_tolvane
manual_url="file://$(url_path "$(dirname "$program")/Tolvane.html")#ctx-20066"
[ "$(cat "$e2e_tmp/opened.log")" = "$manual_url" ] || fail "F1 opened '$(cat "$e2e_tmp/opened.log")', not $manual_url once"
echo PASS
