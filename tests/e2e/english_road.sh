#!/bin/bash
# The road once more on a system set to English: the same program speaks
# English, in the English layout of its main window. Files gathered,
# ".doc" picked, a folder chosen, each completion read and answered; then
# the same names again, where the overwrite question (read too) is
# answered No once and Yes once. F1 opens the English manual at the main
# window's section. Texts are read as a screen reader reads them.
# Usage: english_road.sh <Tolvane> <artifact folder>
source "$(dirname "$0")/tolvane_user.sh"
source "$(dirname "$0")/accessibility_bus.sh"
use_language en

start_desktop
start_accessibility_bus
make_sources
keys_for_text "報告書"
PATH="$(stand_in_opener "$e2e_tmp/opened.log"):$PATH" start_tolvane
screenshot main_window_english
a11y controls Tolvane \
  "list|Files to convert|label:Files to convert|" "list|Extension|label:Extension|" "push button|Select File||" \
  "push button|Convert and Save||" "label|Files to convert||list:Files to convert" \
  "label|Extension||list:Extension" "push button|Remove||" "push button|Exit||" "push button|Remove All||" \
  "text|Custom|label:Custom|" "label|Custom||text:Custom" >/dev/null || fail "the main window does not speak English"
expect_warning

# Completion boxes, read before they are answered.
completed() {
  await_window box '^Tolvane$' "$main"
  a11y texts Tolvane "The file $1 has been converted." >/dev/null || fail "no English completion for $1"
  [ -n "${2:-}" ] && screenshot "$2"
  press Return
  wait_for 10 gone "$box" || fail "the completion for $1 did not close"
}

add_both_sources
select_preset 1
convert_into "$dest" folder_chooser_english
completed 報告書 completion_box_english
completed b
back_at_main
holds_copies_of_sources "$dest" .doc

older_files 報告書.doc b.doc
add_both_sources
select_preset 1
convert_into "$dest"
await_window question "$QUESTION_TITLE" "$main"
a11y texts Overwrite "The file 報告書.doc already exists in the folder."$'\n''Do you want to replace it\?' >/dev/null ||
  fail "the overwrite question is not in English"
screenshot overwrite_question_english
press alt+n
wait_for 10 gone "$question" || fail "the question did not close on alt+n"
answer_box "$QUESTION_TITLE" alt+y
completed b
back_at_main
same_bytes "$e2e_tmp/報告書.doc.before" "$dest/報告書.doc"
same_bytes "$src/b.data.txt" "$dest/b.doc"
sources_unchanged

press F1
opened() { [ -s "$e2e_tmp/opened.log" ]; }
wait_for 10 opened || fail "F1 did not open the manual"
quit_tolvane
manual_url="file://$(url_path "$(dirname "$program")/Tolvane.en.html")#ctx-20066"
[ "$(cat "$e2e_tmp/opened.log")" = "$manual_url" ] || fail "F1 opened '$(cat "$e2e_tmp/opened.log")', not $manual_url once"
echo PASS
