#!/bin/bash
# The road once more on a system set to another language (English, and
# Simplified Chinese for a script of its own): the same program speaks
# that language, in its layout of the main window. Files gathered, ".doc"
# picked, a folder chosen, each completion read and answered; then the
# same names again, where the overwrite question (read too) is answered No
# once and Yes once. F1 opens that language's manual at the main window's
# section. Texts are read as a screen reader reads them.
# Usage: language_road.sh <language tag> <Tolvane> <artifact folder>
road_language=$1
shift
source "$(dirname "$0")/tolvane_user.sh"
source "$(dirname "$0")/accessibility_bus.sh"
use_language "$road_language"

start_desktop
start_accessibility_bus
make_sources
keys_for_text "報告書"
PATH="$(stand_in_opener "$e2e_tmp/opened.log"):$PATH" start_tolvane
screenshot "main_window_$road_language"
a11y controls Tolvane \
  "list|$FILES_LABEL|label:$FILES_LABEL|" "list|$EXTENSION_LABEL|label:$EXTENSION_LABEL|" "push button|$SELECT_TEXT||" \
  "push button|$CONVERT_TEXT||" "label|$FILES_LABEL||list:$FILES_LABEL" \
  "label|$EXTENSION_LABEL||list:$EXTENSION_LABEL" "push button|$REMOVE_TEXT||" "push button|$EXIT_TEXT||" \
  "push button|$REMOVE_ALL_TEXT||" "text|$CUSTOM_LABEL|label:$CUSTOM_LABEL|" "label|$CUSTOM_LABEL||text:$CUSTOM_LABEL" \
  >/dev/null || fail "the main window does not speak $road_language"
expect_warning

# Completion boxes, read before they are answered.
completed() {
  await_window box '^Tolvane$' "$main"
  a11y texts Tolvane "$(completion_text "$1")" >/dev/null || fail "no completion in $road_language for $1"
  [ -n "${2:-}" ] && screenshot "$2"
  press Return
  wait_for 10 gone "$box" || fail "the completion for $1 did not close"
}

add_both_sources
select_preset 1
convert_into "$dest" "folder_chooser_$road_language"
completed 報告書 "completion_box_$road_language"
completed b
back_at_main
holds_copies_of_sources "$dest" .doc

older_files 報告書.doc b.doc
add_both_sources
select_preset 1
convert_into "$dest"
await_window question "$QUESTION_TITLE" "$main"
a11y texts "${QUESTION_TITLE//[\^\$]/}" "$(overwrite_text 報告書.doc)" >/dev/null ||
  fail "the overwrite question is not in $road_language"
screenshot "overwrite_question_$road_language"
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
manual_url="file://$(url_path "$(dirname "$program")/$MANUAL")#ctx-20066"
[ "$(cat "$e2e_tmp/opened.log")" = "$manual_url" ] || fail "F1 opened '$(cat "$e2e_tmp/opened.log")', not $manual_url once"
echo PASS
