#!/bin/bash
# A long copy on a slow disk, replacing a file after the overwrite question:
# the progress window appears over the main window, the main window repaints
# while the copy runs, and Cancel stops the copy and the run: the old file
# whole, no temporary file, no box, the files still listed, the sources
# unchanged.
# Usage: cancel_long_copy.sh <Tolvane> <artifact folder> <slow disk library>
source "$(dirname "$0")/tolvane_user.sh"
slow_disk=$3

# The progress window changes all the time: a picture as it is this moment.
snapshot() { import -window root "$artifacts/$1.png" || fail "no screenshot $1"; }

start_desktop
make_sources large.bin $((64 << 20)) next.txt 2000
older_files large.doc

LD_PRELOAD="$slow_disk" start_tolvane
main_x=$X main_y=$Y

add_file "$src/large.bin"
add_file "$src/next.txt"
# A typed extension, which no repaint clears: the preset selection is
# refilled by every paint of the main window, also one while the folder
# chooser is up, and the copy, not the presets, is what is tested here.
type_extension doc
convert_into "$dest"
answer_box '^上書き$' alt+y
progress=
await_window progress '^コピー中$' "$main"
snapshot progress_window

# The top rows of the file list: covered by the progress window and
# uncovered again, they must come back as they were, which only a main
# window that still paints can do. A window moved away leaves its picture
# behind until the window under it paints again, so the rows count as
# painted once they no longer show the progress window that covered them.
rows() { import -window root -crop "$((140 * WIDTH / 279))x$((12 * HEIGHT / 155))+$((main_x + 9 * WIDTH / 279))+$((main_y + 24 * HEIGHT / 155))" -depth 8 rgb:- | md5sum; }
move_progress() { timeout 10 xdotool windowmove --sync "$progress" "$1" "$2" || fail "the progress window did not move to $1,$2"; }
rows_after_cover() {
  local -n into=$1
  local covered
  move_progress $((main_x + 5)) $((main_y + 10))
  covered=$(rows)
  [ -n "${2:-}" ] && snapshot "$2"
  move_progress 0 560
  repainted() { [ "$(rows)" != "$covered" ]; }
  wait_for 10 repainted || fail "the main window did not repaint while the copy ran"
  into=$(rows)
}
rows_after_cover rows_before
rows_after_cover rows_again progress_window_over_the_list
[ "$rows_again" = "$rows_before" ] || fail "the main window painted its rows differently after they were covered"
snapshot main_repainted_during_the_copy

# Return presses the focused キャンセル button.
wait_for 5 focused "$progress" || xdotool windowfocus "$progress"
press Return
wait_for 5 gone "$progress" || fail "the progress window did not close on Cancel"
back_at_main
screenshot after_cancel
has_other_window . "$main" && fail "a box appeared after the cancel"
holds_exactly "$dest" large.doc
same_bytes "$e2e_tmp/large.doc.before" "$dest/large.doc"
sources_unchanged
first_file_row_filled || fail "the entries not copied left the list"
quit_tolvane
echo PASS
