#!/bin/bash
# Files handed to the real Tolvane.exe under Wine from outside:
#  - named on the command line, Japanese and relative to the current folder,
#    as Explorer passes files dropped on the program or sent to it: the
#    listable ones listed in order, the others named together in one box,
#    at most ten and then how many more;
#  - dragged from another program with OLE (DoDragDrop, CF_HDROP, as
#    Explorer offers files): the pointer shows copy before the drop for
#    files that can all be listed, and they join the list in order; a drag
#    that holds a folder or a missing file, or no file, is refused as a
#    whole; nothing
#    is taken while the about box is up, and a drop is taken while the
#    unowned question 上書き waits.
# Usage: files_from_outside.sh <Tolvane.exe> <win_probe.exe> <artifact folder>
source "$(dirname "$0")/tolvane_win_user.sh"

start_wine_desktop
make_sources
mkdir "$src/サブ" "$src/folder"
head -c 100 /dev/urandom >"$src/サブ/表.txt"
head -c 100 /dev/urandom >"$src/c.txt"

# The command line, from the sources' folder.
missing=()
for i in 01 02 03 04 05 06 07 08 09 10 11; do missing+=("無い$i.txt"); done
(cd "$src" && exec "${wine_command[@]}" "$program" 報告書.txt ./サブ/../b.data.txt folder "${missing[@]}" 2>>"$artifacts/wine_output.log") &
app_pid=$!
refused="次のファイルは追加できませんでした。"$'\n'"$(windows_path "$src/folder")"
for i in 01 02 03 04 05 06 07 08 09; do refused+=$'\n'"$(windows_path "$src/無い$i.txt")"; done
refused+=$'\n'"ほか 2 件"
answer_box "$BOX" "$refused" Return command_line_refused
await main "$MAIN"
# The caption's boxes are drawn from Wine's symbol font, not as letters.
probe font Marlett || fail "the prefix has no Marlett: the caption's boxes show as letters"
screenshot command_line_listed
expect_list "$(windows_path "$src/報告書.txt")" "$(windows_path "$src/b.data.txt")"
listed=("$(windows_path "$src/報告書.txt")" "$(windows_path "$src/b.data.txt")")

# Drags from another program: what the pointer showed, and the drop.
drag() { probe drag "$MAIN" $FILE_LIST "$@"; }
expect_drag() {
  local answer
  answer=$(drag "${@:2}") || fail "the drag of $* did not run"
  [ "$answer" = "$1" ] || fail "the drag of ${*:2} gave '$answer', not '$1'"
}
expect_drag "copy copy" "$(windows_path "$src/サブ/表.txt")" "$(windows_path "$src/c.txt")"
listed+=("$(windows_path "$src/サブ/表.txt")" "$(windows_path "$src/c.txt")")
expect_list "${listed[@]}"
expect_drag "none none" "$(windows_path "$src/c.txt")" "$(windows_path "$src/folder")"
expect_drag "none none" "$(windows_path "$src/無い01.txt")"
expect_drag "none none"  # a drag that carries no file
expect_list "${listed[@]}"

# While the about box is up the main window takes nothing.
open_about_box about
expect_drag "none none" "$(windows_path "$src/c.txt")"
press Return
await_gone "$about" "$ABOUT"
expect_list "${listed[@]}"

# The question 上書き has no owner: the main window takes a drop meanwhile.
# The destination lies on the prefix's own drive, whose few folders the
# chooser's tree opens at once (the Z: drive's /tmp may hold thousands).
target="$WINEPREFIX/drive_c/dest"
mkdir "$target"
cp "$src/c.txt" "$target/報告書.doc"
select_preset 1
convert_into_folder 'C:\dest'
await question "$QUESTION"
expect_drag "copy copy" "$(windows_path "$src/c.txt")"
expect_list "${listed[@]}" "$(windows_path "$src/c.txt")"
screenshot dropped_while_question_waits
press n
await_gone "$question" "$QUESTION"
echo PASS
