#!/bin/bash
# Libraries come from the system folder only. Tolvane.exe lies, with its
# manual, in a folder where a stranger has left libraries named like four
# system libraries it uses (oleacc, ole32, shell32, comdlg32); each leaves
# a mark when loaded. Wine is told to prefer such native files for those
# names, so a library asked for by its bare name would be taken from the
# program's folder. Through the open-file dialog, a drop, the folder
# chooser, a replacement through the Recycle Bin, the about box, F1 and the
# end, no mark may appear. A program that does load them by bare name, run
# from the same folder, leaves all four marks: the test can tell.
# Usage: planted_libraries.sh <Tolvane.exe> <win_probe.exe> <artifact folder>
#                             <planted_library.dll> <bare_name_loader.exe>
source "$(dirname "$0")/tolvane_win_user.sh"
planted_library=$4
bare_name_loader=$5
names=(oleacc ole32 shell32 comdlg32)

start_wine_desktop
make_sources
: >"$artifacts/wine_output.log"

# The program's folder, as a portable copy unpacked among downloads.
downloads="$e2e_tmp/Downloads/Tolvane"
mkdir -p "$downloads"
cp "$program" "$(dirname "$program")/Tolvane.html" "$downloads/"
for name in "${names[@]}"; do cp "$planted_library" "$downloads/$name.dll"; done
program="$downloads/Tolvane.exe"
export WINEDLLOVERRIDES="$WINEDLLOVERRIDES;$(IFS=,; echo "${names[*]}")=n,b"

marks() { (cd "$downloads" && ls -- *.loaded 2>/dev/null); }
# Every failure also says which planted libraries were loaded by then.
eval "first_$(declare -f fail)"
fail() { first_fail "$* (planted libraries loaded: $(marks | tr '\n' ' '))"; }

# F1 hands the manual to the desktop's browser; this one only records it.
mkdir "$e2e_tmp/bin"
printf '#!/bin/sh\necho "$@" >>"%s"\n' "$e2e_tmp/browser.log" >"$e2e_tmp/bin/xdg-open"
chmod +x "$e2e_tmp/bin/xdg-open"
export PATH="$e2e_tmp/bin:$PATH"
wine_tool reg add 'HKCR\.html' /ve /d htmlfile /f >/dev/null 2>&1 || fail "cannot associate .html"

start_tolvane
add_file "$src/報告書.txt" open_dialog
answer=$(probe drag "$MAIN" $FILE_LIST "$(windows_path "$src/b.data.txt")") || fail "the drag did not run"
[ "$answer" = "copy copy" ] || fail "the drop gave '$answer'"
expect_list "$(windows_path "$src/報告書.txt")" "$(windows_path "$src/b.data.txt")"

# One of the copies replaces an older file, which goes to the Recycle Bin.
head -c 500 /dev/urandom >"$dest/b.doc"
cp "$dest/b.doc" "$e2e_tmp/replaced.before"
select_preset 1
convert_into "$dest" folder_chooser
completion 報告書
overwrite b.doc y
completion b
same_bytes "$src/b.data.txt" "$dest/b.doc"
same_bytes "$e2e_tmp/replaced.before" "$XDG_DATA_HOME/Trash/files/b.doc"

about_box about_box

press F1
manual_opened() { [ -s "$e2e_tmp/browser.log" ]; }
wait_for 15 manual_opened || fail "F1 did not open the manual"

press Escape
expect_ended Escape
[ -z "$(marks)" ] || fail "Tolvane.exe loaded planted libraries"

# The same folder, and a program asking for the same names by bare name.
cp "$bare_name_loader" "$downloads/"
"${wine_command[@]}" "$downloads/$(basename "$bare_name_loader")" "${names[@]/%/.dll}" 2>>"$artifacts/wine_output.log"
[ "$(marks | sort)" = "$(printf '%s.dll.loaded\n' "${names[@]}" | sort)" ] ||
  fail "a bare-name load in this folder should load every planted library, not only: $(marks)"
echo PASS
