#!/bin/bash
# Paths past MAX_PATH (260 UTF-16 units) through every way into the real
# Tolvane.exe under Wine, in folders with Japanese names:
#  - files 300 and 1,000 units deep named on the command line, dragged onto
#    the window (one of each in the "\\?\" form, which the list shows
#    plain) and typed into the open-file dialog, each listed whole;
#  - all six copied into a folder 500 units deep, chosen in the folder
#    chooser's tree, byte for byte. Wine's tree lists a folder only while
#    its parent's path fits MAX_PATH, and Wine's shell gives a longer path
#    cut at 259 units: the program reads it whole all the same, and
#    copies nothing into the folder the cut path names;
#  - one replaced there: the old file in the Recycle Bin (Wine's trash)
#    with its whole original place;
#  - a folder 1,000 units deep typed into the open-file dialog, and a
#    folder 500 units deep confirmed in the chooser after it was removed:
#    each named in a box, and nothing else happens.
# Usage: long_paths.sh <Tolvane.exe> <win_probe.exe> <artifact folder>
source "$(dirname "$0")/tolvane_win_user.sh"

FOLDER_REFUSED="次のフォルダは、パスが長すぎるか、ファイルシステム上の場所ではないため、使えません。"

# Makes a folder below the folder $1, whose Windows path is $2, with
# folders of Japanese names, so that its Windows path is $3 units long (a
# character of these names is one UTF-16 unit); prints its Linux path.
deep_folder() {
  local path=$1 windows=$2 level=深い階層のフォルダabcdefghijk
  while ((${#windows} + 1 + ${#level} + 2 <= $3)); do
    path+=/$level windows+=\\$level
  done
  local rest=$(($3 - ${#windows} - 1))
  path+=/$(printf 'x%.0s' $(seq $rest))
  mkdir -p "$path" || fail "cannot make a folder $3 units deep"
  echo "$path"
}
# A file whose Windows path is $2 units long in a new folder below $1
# (a Z: path), with random contents; prints its Linux path.
deep_file() {
  local folder
  folder=$(deep_folder "$1" "$(windows_path "$1")" $(($2 - 6)))
  head -c 4000 /dev/urandom >"$folder/$3"
  [ ${#folder} -gt 0 ] && echo "$folder/$3"
}
units() { local path=$1; echo ${#path}; }

start_wine_desktop
src="$e2e_tmp/src"
mkdir "$src"
one=$(deep_file "$src/1" 300 一.txt)
two=$(deep_file "$src/2" 1000 二.txt)
three=$(deep_file "$src/3" 300 三.txt)
four=$(deep_file "$src/4" 1000 四.txt)
five=$(deep_file "$src/5" 300 五.txt)
six=$(deep_file "$src/6" 1000 六.txt)
[ "$(units "$(windows_path "$two")")" = 1000 ] || fail "the deep file is $(units "$(windows_path "$two")") units long"
sources_before=$(tree_state "$src")

# The command line, as Explorer and Send to hand files over.
"${wine_command[@]}" "$program" "$(windows_path "$one")" '\\?\'"$(windows_path "$two")" \
  2>>"$artifacts/wine_output.log" &
app_pid=$!
await main "$MAIN"
listed=("$(windows_path "$one")" "$(windows_path "$two")")
expect_list "${listed[@]}"
screenshot command_line_listed

# Dragged from another program.
answer=$(probe drag "$MAIN" $FILE_LIST "$(windows_path "$three")" '\\?\'"$(windows_path "$four")") ||
  fail "the drag did not run"
[ "$answer" = "copy copy" ] || fail "the drag of long paths gave '$answer'"
listed+=("$(windows_path "$three")" "$(windows_path "$four")")
expect_list "${listed[@]}"

# Typed into the open-file dialog, which the program answers for a path
# past MAX_PATH (Wine's own would end the program).
add_file "$five"
add_file "$six" open_dialog_long_path
listed+=("$(windows_path "$five")" "$(windows_path "$six")")
screenshot long_paths_listed

# A folder that deep typed there: named in a box over the dialog, which
# stays; nothing is listed.
folder_refused() {
  local text shown head tail
  text=$(probe text "$BOX" $BOX_TEXT) || fail "no box names the folder"
  [[ $text == "$FOLDER_REFUSED"$'\n\n'* ]] || fail "the box says '$text'"
  shown=${text#"$FOLDER_REFUSED"$'\n\n'}
  # In lines, as a box shows a long path.
  shown=${shown//$'\n'/}
  [ "$shown" = "$1" ] && return
  # A long one shortened in the middle, its own name whole.
  head=${shown%%…*} tail=${shown#*…}
  [[ $shown == *…* && $1 == "$head"* && $1 == *"$tail" && ${#shown} -lt ${#1} && $tail == *"${1##*\\}" ]] ||
    fail "the box names '$shown' for $1"
}
press_button $SELECT
await dialog "$OPEN_DIALOG"
probe set-text "$OPEN_DIALOG" 0x47c "$(windows_path "$(dirname "$six")")" || fail "the file-name box cannot be set"
press Return
await box "$BOX"
folder_refused "$(windows_path "$(dirname "$six")")"
screenshot folder_refused_in_open_dialog
press Return
await_gone "$box" "$BOX"
probe wait "$OPEN_DIALOG" 0 >/dev/null || fail "the open-file dialog closed with the box"
press Escape
await_gone "$dialog" "$OPEN_DIALOG"
expect_list "${listed[@]}"

# Into a folder 500 units deep on the prefix's own drive, whose few
# folders the chooser's tree opens at once.
parent=$(deep_folder "$WINEPREFIX/drive_c/dest" 'C:\dest' 250)
parent_windows='C:\dest'${parent#"$WINEPREFIX/drive_c/dest"}
parent_windows=${parent_windows//\//\\}
child=出力先$(printf 'y%.0s' $(seq $((500 - ${#parent_windows} - 4))))
dest="$parent/$child"
dest_windows="$parent_windows\\$child"
mkdir "$dest"
[ "$(units "$dest_windows")" = 500 ] || fail "the destination is $(units "$dest_windows") units long"
# Where Wine's shell cuts the destination's path, at 259 units, a folder
# of that name: a path taken as the shell gives it would name this one.
cut=${dest_windows:0:259}
mkdir "$parent/${cut##*\\}"
select_preset 1
convert_into_folder "$dest_windows" folder_chooser_deep
for name in 一 二 三 四 五 六; do completion $name; done
holds_exactly "$dest" 一.doc 二.doc 三.doc 四.doc 五.doc 六.doc
holds_exactly "$parent/${cut##*\\}"
same_bytes "$one" "$dest/一.doc"
same_bytes "$two" "$dest/二.doc"
same_bytes "$three" "$dest/三.doc"
same_bytes "$four" "$dest/四.doc"
same_bytes "$five" "$dest/五.doc"
same_bytes "$six" "$dest/六.doc"
expect_list

# Replaced there: the old file goes to the Recycle Bin, which knows its
# whole place.
head -c 3000 /dev/urandom >"$dest/二.doc"
cp "$dest/二.doc" "$e2e_tmp/二.doc.before"
add_file "$two"
select_preset 1
convert_into_folder "$dest_windows"
overwrite 二.doc y
completion 二
same_bytes "$two" "$dest/二.doc"
recycled="$XDG_DATA_HOME/Trash"
same_bytes "$e2e_tmp/二.doc.before" "$recycled/files/二.doc"
place=$(sed -n 's/^Path=//p' "$recycled/info/二.doc.trashinfo")
place=$(printf '%b' "${place//%/\\x}")
# Wine names the drive's folder by its own way there (the prefix's
# dosdevices link, or drive_c); the folders below it are the test's.
[[ $place == *"${dest#"$WINEPREFIX/drive_c"}/二.doc" ]] || fail "the Recycle Bin keeps 二.doc as from $place"
[ "$(tree_state "$src")" = "$sources_before" ] || fail "a source file changed"

# A folder that deep, gone between its choice and OK, has no path: OK is
# answered with a box that names it, and nothing is copied. (Wine's
# chooser offers OK only on folders with a path, so a place outside the
# file system cannot be confirmed there.)
gone=出力先$(printf 'z%.0s' $(seq $((500 - ${#parent_windows} - 4))))
mkdir "$parent/$gone"
add_file "$one"
select_preset 1
press_button $CONVERT
await chooser "$CHOOSER"
probe choose-folder "$CHOOSER" "$parent_windows\\$gone" || fail "the chooser did not take the deep folder"
rmdir "$parent/$gone"
click_control "$CHOOSER" 1
await_gone "$chooser" "$CHOOSER"
await box "$BOX"
folder_refused "$parent_windows\\$gone"
screenshot folder_without_a_path
press Return
await_gone "$box" "$BOX"
expect_list "$(windows_path "$one")"
holds_exactly "$dest" 一.doc 二.doc 三.doc 四.doc 五.doc 六.doc

press Escape
expect_ended Escape
echo PASS
