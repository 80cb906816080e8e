#!/bin/bash
# The real Tolvane.exe under Wine, driven as a user would, with the files on
# disk checked after every run:
#  - the warning with an empty list; files gathered through the open-file
#    dialog (a typed path, a Japanese one); Open on the prefilled "*.*"
#    adds nothing;
#  - ".doc" from the presets, the folder chooser, a completion box for each
#    file: copies byte for byte under the base-name rule, sources unchanged,
#    the list empty after;
#  - a second run onto the same names: No keeps the old file, Yes replaces it
#    and the old one is in the Recycle Bin;
#  - a typed extension wins over a preset; 取り消し and 全て取り消し;
#  - the about box through the system menu (Alt+Space), closed with Enter;
#    F1 hands the manual to the desktop's browser once, at its section;
#  - 終了, Escape and the close box each end the program, leaving nothing.
# Every step waits on a window or a file. A failed step leaves a screenshot.
# Usage: whole_road.sh <Tolvane.exe> <win_probe.exe> <artifact folder>
source "$(dirname "$0")/tolvane_win_user.sh"

start_wine_desktop
make_sources

# A desktop with a browser: .html opens in Wine's browser bridge, which
# hands it to xdg-open; the one here records what it was asked to open.
PATH="$(stand_in_opener "$e2e_tmp/browser.log"):$PATH"
wine_tool reg add 'HKCR\.html' /ve /d htmlfile /f >/dev/null 2>&1 || fail "cannot associate .html"

start_tolvane
screenshot main_window
expect_warning empty_list_warning

# Open on the prefilled "*.*" only filters the dialog's view.
press_button $SELECT
await dialog "$OPEN_DIALOG"
expect_text "$OPEN_DIALOG" 0x47c "*.*"
press Return Escape
await_gone "$dialog" "$OPEN_DIALOG"
expect_list

add_file "$src/報告書.txt" open_dialog
add_file "$src/b.data.txt"
select_preset 1
screenshot main_with_files_listed
convert_into "$dest" folder_chooser
completion 報告書 completion_box
completion b
holds_copies_of_sources "$dest" .doc
sources_unchanged
expect_list

# The same names again, over older files: No keeps, Yes replaces.
older_files 報告書.doc b.doc
add_file "$src/報告書.txt"
add_file "$src/b.data.txt"
select_preset 1
convert_into "$dest"
overwrite 報告書.doc n overwrite_question
overwrite b.doc y
completion b
holds_exactly "$dest" 報告書.doc b.doc
same_bytes "$e2e_tmp/報告書.doc.before" "$dest/報告書.doc"
same_bytes "$src/b.data.txt" "$dest/b.doc"
# The replaced file is in the Recycle Bin, which Wine keeps in the trash of
# the home it sees, with its original place; the kept one is not.
recycled="$XDG_DATA_HOME/Trash"
same_bytes "$e2e_tmp/b.doc.before" "$recycled/files/b.doc"
grep -q "^Path=.*/$(basename "$dest")/b.doc\$" "$recycled/info/b.doc.trashinfo" ||
  fail "the Recycle Bin does not know where b.doc came from"
[ "$(ls "$recycled/files")" = b.doc ] || fail "more than the replaced file in the Recycle Bin: $(ls "$recycled/files")"
sources_unchanged
expect_list

# A typed extension wins over a selected preset, with its "." added.
mkdir "$e2e_tmp/dest2"
add_file "$src/b.data.txt"
type_extension md
select_preset 1
convert_into "$e2e_tmp/dest2"
completion b
holds_exactly "$e2e_tmp/dest2" b.md
same_bytes "$src/b.data.txt" "$e2e_tmp/dest2/b.md"

# 取り消し removes the selected entry only; with none selected, nothing.
add_file "$src/報告書.txt"
add_file "$src/b.data.txt"
click_control "$MAIN" $FILE_LIST
press Home
press_button $REMOVE
expect_list "$(windows_path "$src/b.data.txt")"
press_button $REMOVE
expect_list "$(windows_path "$src/b.data.txt")"
add_file "$src/報告書.txt"
press_button $REMOVE_ALL
expect_list
expect_warning
sources_unchanged

about_box about_box

# F1: the manual beside the program goes to the desktop's browser at the
# main window's section, by its path on this system: Wine's own browser
# bridge would lose the section. One press, one browser.
manual_url="file://$(url_path "$(dirname "$program")/Tolvane.html")#ctx-20066"
press F1
manual_opened() { [ -s "$e2e_tmp/browser.log" ]; }
wait_for 15 manual_opened || fail "F1 did not open the manual"
[ "$(cat "$e2e_tmp/browser.log")" = "$manual_url" ] || fail "F1 opened $(cat "$e2e_tmp/browser.log"), not $manual_url"

# Three ways out, each ending the process with nothing left behind.
press_button $EXIT
expect_ended 終了
start_tolvane
press Escape
expect_ended Escape
start_tolvane
at=$(probe close-box "$MAIN") || fail "no close box on the main window"
xdotool mousemove $at click 1
expect_ended "the close box"

holds_exactly "$dest" 報告書.doc b.doc
holds_exactly "$e2e_tmp/dest2" b.md
sources_unchanged
[ "$(wc -l <"$e2e_tmp/browser.log")" -eq 1 ] || fail "one F1 started the browser more than once: $(cat "$e2e_tmp/browser.log")"
echo PASS
