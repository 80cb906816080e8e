#!/bin/bash
# The Windows packages as a user gets them, under Wine:
#  - the installer installs silently (msiexec /i /qn) per machine into
#    Program Files exactly the program, its manual and the licence, a
#    Start-menu shortcut, a Send to shortcut to the program and an
#    "Apps & features" entry with the version;
#    the installed program starts and shows its window; a silent uninstall
#    (/x /qn) removes the files, the folder, the shortcut and the entry;
#  - the portable zip unpacks into one folder from which the program runs,
#    wherever that folder is.
# What was installed is checked, never only an exit code: an installer can
# "succeed" while installing nothing.
# Usage: install_test.sh <msi> <zip> <version> <win_probe.exe> <artifact folder>
source "$(dirname "$0")/wine_desktop.sh"

msi=$1
zip=$2
version=$3
probe_exe=$4
artifacts=$5
MAIN="Tolvane/1001"

# Starts the program at Windows path $1, waits for its main window, ends it
# with Escape as a user would and waits for the process to end.
runs_and_shows() {
  local main
  "${wine_command[@]}" "$1" &
  app_pid=$!
  await main "$MAIN"
  screenshot "$2"
  xdotool key --clearmodifiers Escape
  exited() { ! kill -0 "$app_pid" 2>/dev/null; }
  wait_for 10 exited || fail "$1 did not end on Escape"
  wait "$app_pid" || fail "$1 ended with $?"
  app_pid=
}

start_wine_desktop

# The zip: one folder named like the zip, holding the program, the manual
# and the licence; unpacked into a folder no installer would choose.
portable="$e2e_tmp/持ち運び用 フォルダ"
mkdir -p "$portable"
(cd "$portable" && cmake -E tar xf "$zip") || fail "the zip does not unpack"
folder=$(basename "$zip" .zip)
holds_exactly "$portable" "$folder" "$folder/Tolvane.exe" "$folder/Tolvane.html" "$folder/LICENSE.txt"

# The package names the version of the version record, and is per machine.
property() { msiinfo export "$msi" Property | tr -d '\r' | awk -F'\t' -v name="$1" '$1 == name {print $2}'; }
[ "$(property ProductVersion)" = "$version" ] || fail "the installer says version $(property ProductVersion)"
[ "$(property ALLUSERS)" = 1 ] || fail "the installer is not per machine"
[ -n "$(property ARPPRODUCTICON)" ] || fail "the installer gives Apps & features no icon"

# Where the prefix keeps Program Files, the Start menus and the uninstall entries.
drive_c="$WINEPREFIX/drive_c"
installed="$drive_c/Program Files/Tolvane"
shortcuts() { find "$drive_c/ProgramData" "$drive_c/users" -path '*Start Menu/Programs*' -name 'Tolvane.lnk' 2>/dev/null; }
# Reads the uninstall entries into $entries, all at once; a reading that
# fails says why.
read_uninstall_entries() {
  local status
  entries=$(wine_tool reg query 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall' /s 2>"$e2e_tmp/reg.err")
  status=$?
  [ $status -eq 0 ] || fail "the registry could not be read (status $status): $(cat "$e2e_tmp/reg.err")"
  entries=${entries//$'\r'/}
}

# The installer's own log of each run stays among the artifacts.
wine_tool msiexec /i "$(windows_path "$msi")" /qn /l*v "$(windows_path "$artifacts/install.log")" ||
  fail "the silent install ended with $? (its log: $artifacts/install.log)"
holds_exactly "$installed" Tolvane.exe Tolvane.html LICENSE.txt
for file in Tolvane.exe Tolvane.html LICENSE.txt; do
  cmp -s "$installed/$file" "$portable/$folder/$file" || fail "the installer's $file differs from the zip's"
done
[ -n "$(shortcuts)" ] || fail "no Start-menu shortcut"
grep -aq 'Tolvane\.exe' "$(shortcuts | head -1)" || fail "the shortcut does not lead to Tolvane.exe"
# One reading for every value checked, shown whole when a value is missing.
read_uninstall_entries
grep -q 'DisplayName *REG_SZ *Tolvane$' <<<"$entries" || fail "no Apps & features entry among: $entries"
grep -q "DisplayVersion *REG_SZ *$version\$" <<<"$entries" || fail "the Apps & features entry lacks version $version: $entries"

# Send to: a shortcut to the installed program, with no arguments of its
# own, so that the files chosen in Explorer are its whole command line.
send_to() { find "$drive_c/users" -path '*/SendTo/*' -name 'Tolvane.lnk' 2>/dev/null; }
[ -n "$(send_to)" ] || fail "no Send to shortcut"
# (The empty line of the arguments is not kept by $(...).)
[ "$(probe shortcut "$(windows_path "$(send_to | head -1)")" | tr -d '\r')" = 'C:\Program Files\Tolvane\Tolvane.exe' ] ||
  fail "the Send to shortcut leads to $(probe shortcut "$(windows_path "$(send_to | head -1)")")"

runs_and_shows 'C:\Program Files\Tolvane\Tolvane.exe' installed_program
# From anywhere, as unpacked.
runs_and_shows "$(windows_path "$portable/$folder/Tolvane.exe")" portable_program

wine_tool msiexec /x "$(windows_path "$msi")" /qn /l*v "$(windows_path "$artifacts/uninstall.log")" ||
  fail "the silent uninstall ended with $? (its log: $artifacts/uninstall.log)"
[ ! -e "$installed" ] || fail "uninstall left $(find "$installed" | tr '\n' ' ')"
[ -z "$(shortcuts)" ] || fail "uninstall left the shortcut $(shortcuts)"
[ -z "$(send_to)" ] || fail "uninstall left the Send to shortcut $(send_to)"
read_uninstall_entries
! grep -q 'DisplayName *REG_SZ *Tolvane$' <<<"$entries" || fail "uninstall left the Apps & features entry: $entries"
echo PASS
