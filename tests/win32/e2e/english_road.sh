#!/bin/bash
# Tolvane.exe on a Windows set to English (Wine under an English locale):
# the program speaks English, in the English layout of its main window,
# and every box says so. The warning; files gathered through the open-file
# dialog; ".doc" from the presets; the folder chooser; a completion box for
# each file; the same names again, where the overwrite question is
# answered No once and Yes once; the about box through the system menu; F1
# hands the English manual to the desktop's browser at its section; 終了's
# English twin ends the program. Files on disk are checked after each run.
# Usage: english_road.sh <Tolvane.exe> <win_probe.exe> <artifact folder>
source "$(dirname "$0")/tolvane_win_user.sh"
use_language en

start_wine_desktop
make_sources
PATH="$(stand_in_opener "$e2e_tmp/browser.log"):$PATH"
wine_tool reg add 'HKCR\.html' /ve /d htmlfile /f >/dev/null 2>&1 || fail "cannot associate .html"

start_tolvane
screenshot main_window_english
expect_text "$MAIN" $SELECT "Select File"
expect_text "$MAIN" $CONVERT "Convert and Save"
expect_warning

add_file "$src/報告書.txt" open_dialog_english
add_file "$src/b.data.txt"
select_preset 1
convert_into "$dest" folder_chooser_english
completion 報告書 completion_box_english
completion b
holds_copies_of_sources "$dest" .doc

older_files 報告書.doc b.doc
add_file "$src/報告書.txt"
add_file "$src/b.data.txt"
select_preset 1
convert_into "$dest"
overwrite 報告書.doc n overwrite_question_english
overwrite b.doc y
completion b
holds_exactly "$dest" 報告書.doc b.doc
same_bytes "$e2e_tmp/報告書.doc.before" "$dest/報告書.doc"
same_bytes "$src/b.data.txt" "$dest/b.doc"
sources_unchanged

about_box about_box_english

manual_url="file://$(url_path "$(dirname "$program")/Tolvane.en.html")#ctx-20066"
press F1
manual_opened() { [ -s "$e2e_tmp/browser.log" ]; }
wait_for 15 manual_opened || fail "F1 did not open the manual"
[ "$(cat "$e2e_tmp/browser.log")" = "$manual_url" ] || fail "F1 opened $(cat "$e2e_tmp/browser.log"), not $manual_url"

press_button $EXIT
expect_ended Exit
echo PASS
