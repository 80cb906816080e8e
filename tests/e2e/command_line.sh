#!/bin/bash
# Files named on the command line: Tolvane starts with them listed, in the
# order named. The toolkit's own switches still work, "--" ends them, and
# one box over the main window names those that cannot be listed.
# Usage: command_line.sh <Tolvane> <artifact folder>
source "$(dirname "$0")/tolvane_user.sh"

start_desktop
make_sources
# A file named like a toolkit switch, named after "--".
head -c 1000 /dev/urandom >"$src/-style"
sources_before=$(tree_state "$src")

# A start without files first, for how the main window draws its presets
# when nothing covers it: below, a box covers them from the start.
start_tolvane -style Fusion
quit_tolvane

cd "$src" || fail "no $src"
launch_tolvane -style Fusion "$src/報告書.txt" "$src" missing.txt -- -style b.data.txt

# Two windows with the program's name: the main window, and the box it owns.
is_transient() { xprop -id "$1" WM_TRANSIENT_FOR 2>/dev/null | grep -q 'window id'; }
box_over_main() {
  local id
  main= box=
  for id in $(visible_windows '^Tolvane$'); do
    if is_transient "$id"; then box=$id; else main=$id; fi
  done
  [ -n "$main" ] && [ -n "$box" ]
}
wait_for 15 box_over_main || fail "no box over the main window named the files that cannot be listed"
read_geometry "$main"
wait_for 5 focused "$box" || fail "the box did not take the focus"
screenshot files_not_listed_box
press Return
wait_for 10 gone "$box" || fail "the box did not close on Return"
back_at_main
first_file_row_filled || fail "the files named are not in the list"

# What was listed shows in what the conversion copies.
select_preset 1
convert_into "$dest"
answer_box '^Tolvane$' Return
answer_box '^Tolvane$' Return
answer_box '^Tolvane$' Return
back_at_main
# A name without a "." is copied as the extension alone.
holds_exactly "$dest" 報告書.doc .doc b.doc
same_bytes "$src/報告書.txt" "$dest/報告書.doc"
same_bytes "$src/-style" "$dest/.doc"
same_bytes "$src/b.data.txt" "$dest/b.doc"
sources_unchanged
quit_tolvane
echo PASS
