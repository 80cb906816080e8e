#!/bin/bash
# Tolvane.exe on a Windows set to another language (Wine under that
# locale: English, and Simplified Chinese for a script of its own): the
# program speaks it, in its layout of the main window, and every box says
# so. The warning; files gathered through the open-file dialog; ".doc"
# from the presets; the folder chooser; a completion box for each file;
# the same names again, where the overwrite question is answered No once
# and Yes once; the about box through the system menu; F1 hands that
# language's manual to the desktop's browser at its section; 終了's twin
# ends the program. Files on disk are checked after each run.
# Usage: language_road.sh <language tag> <Tolvane.exe> <win_probe.exe> <artifact folder>
road_language=$1
shift
source "$(dirname "$0")/tolvane_win_user.sh"
use_language "$road_language"

start_wine_desktop
make_sources
PATH="$(stand_in_opener "$e2e_tmp/browser.log"):$PATH"
wine_tool reg add 'HKCR\.html' /ve /d htmlfile /f >/dev/null 2>&1 || fail "cannot associate .html"

start_tolvane
screenshot "main_window_$road_language"
expect_text "$MAIN" $SELECT "$SELECT_TEXT"
expect_text "$MAIN" $CONVERT "$CONVERT_TEXT"
expect_warning

add_file "$src/報告書.txt" "open_dialog_$road_language"
add_file "$src/b.data.txt"
select_preset 1
convert_into "$dest" "folder_chooser_$road_language"
completion 報告書 "completion_box_$road_language"
completion b
holds_copies_of_sources "$dest" .doc

older_files 報告書.doc b.doc
add_file "$src/報告書.txt"
add_file "$src/b.data.txt"
select_preset 1
convert_into "$dest"
overwrite 報告書.doc n "overwrite_question_$road_language"
overwrite b.doc y
completion b
holds_exactly "$dest" 報告書.doc b.doc
same_bytes "$e2e_tmp/報告書.doc.before" "$dest/報告書.doc"
same_bytes "$src/b.data.txt" "$dest/b.doc"
sources_unchanged

about_box "about_box_$road_language"

manual_url="file://$(url_path "$(dirname "$program")/$MANUAL")#ctx-20066"
press F1
manual_opened() { [ -s "$e2e_tmp/browser.log" ]; }
wait_for 15 manual_opened || fail "F1 did not open the manual"
[ "$(cat "$e2e_tmp/browser.log")" = "$manual_url" ] || fail "F1 opened $(cat "$e2e_tmp/browser.log"), not $manual_url"

press_button $EXIT
expect_ended Exit
echo PASS
