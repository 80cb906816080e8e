#!/bin/bash
# The Windows packages as a user gets them, under Wine:
#  - the installer installs silently (msiexec /i /qn) per machine into
#    Program Files exactly the program, its manuals (one per language),
#    the licence and the third-party notices, a Start-menu shortcut, a Send to shortcut to the
#    program and an "Apps & features" entry with the version;
#    the installed program starts and shows its window; a silent uninstall
#    (/x /qn) removes the files, the folder, the shortcut and the entry;
#  - the portable zip unpacks into one folder from which the program runs,
#    wherever that folder is;
#  - upgrades, with packages made here as the build makes the installer
#    (pack.cmake), of two versions: the newer over the older leaves one
#    entry, with the new version, the program and each shortcut once; the
#    older over the newer, the same package again, and a package of the same
#    version with other contents are refused and change nothing;
#    uninstalling after the upgrade leaves nothing.
# What was installed is checked, never only an exit code: an installer can
# "succeed" while installing nothing.
# Usage: install_test.sh <msi> <zip> <version> <win_probe.exe> <artifact folder> <pack settings> <pack.cmake>
source "$(dirname "$0")/wine_desktop.sh"

msi=$1
zip=$2
version=$3
probe_exe=$4
artifacts=$5
pack_settings=$6
pack_script=$7
MAIN="Tolvane/1001"
# What both packages hold: the program, its manuals (one per language), the
# licence and the third-party notices.
source "$(dirname "$0")/../../support/manuals.sh"
mapfile -t manuals < <(manual_names)
package_files=(Tolvane.exe "${manuals[@]}" LICENSE.txt THIRD-PARTY-NOTICES.txt)

# Starts the program at Windows path $1, waits for its main window, ends it
# with Escape as a user would and waits for the process to end.
runs_and_shows() {
  local main
  "${wine_command[@]}" "$1" &
  app_pid=$!
  await main "$MAIN"
  screenshot "$2"
  xdotool key --clearmodifiers Escape
  expect_exited "$1" Escape
}

start_wine_desktop

# The zip: one folder named like the zip, holding the program, the manuals,
# the licence and the notices; unpacked into a folder no installer would
# choose.
portable="$e2e_tmp/持ち運び用 フォルダ"
mkdir -p "$portable"
(cd "$portable" && cmake -E tar xf "$zip") || fail "the zip does not unpack"
folder=$(basename "$zip" .zip)
holds_exactly "$portable" "$folder" "${package_files[@]/#/$folder/}"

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
holds_exactly "$installed" "${package_files[@]}"
for file in "${package_files[@]}"; do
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

# Nothing of Tolvane is left: no file, folder, shortcut, entry or value.
uninstalls() {
  wine_tool msiexec /x "$(windows_path "$1")" /qn /l*v "$(windows_path "$artifacts/$2.log")" ||
    fail "the silent uninstall ended with $? (its log: $artifacts/$2.log)"
  [ ! -e "$installed" ] || fail "uninstall left $(find "$installed" | tr '\n' ' ')"
  [ -z "$(shortcuts)" ] || fail "uninstall left the shortcut $(shortcuts)"
  [ -z "$(send_to)" ] || fail "uninstall left the Send to shortcut $(send_to)"
  read_uninstall_entries
  ! grep -q 'DisplayName *REG_SZ *Tolvane$' <<<"$entries" || fail "uninstall left the Apps & features entry: $entries"
  local key
  for key in 'HKLM\Software\Tolvane' 'HKCU\Software\Tolvane'; do
    ! wine_tool reg query "$key" >/dev/null 2>&1 || fail "uninstall left the registry key $key"
  done
}
uninstalls "$msi" uninstall

# --- Upgrades ---
# Packages of the same program that differ only in their version, made as
# the build makes the installer (pack.cmake) from a folder holding the
# package's files (the unpacked zip is one).
older=1.93
newer=1.94
# package_of VERSION NAME [FOLDER] makes $e2e_tmp/NAME.msi.
package_of() {
  cmake -DSETTINGS="$pack_settings" -DMODE=msi -DVERSION="$1" -DSTAGE="${3:-$portable/$folder}" \
    -DMSI="$e2e_tmp/$2.msi" -P "$pack_script" >"$artifacts/package_$2.log" 2>&1 || fail "no package of $1: $(cat "$artifacts/package_$2.log")"
}
package_of $older older
package_of $newer newer
# The same version made again is the same package, its codes and all.
package_of $newer newer_again
cmp -s "$e2e_tmp/newer.msi" "$e2e_tmp/newer_again.msi" || fail "two packages of $newer from the same files differ"
# The same version with other contents: the same product, another package.
cp -r "$portable/$folder" "$e2e_tmp/changed"
echo "A line the installed licence does not have." >>"$e2e_tmp/changed/LICENSE.txt"
package_of $newer rebuilt "$e2e_tmp/changed"

# Each Tolvane entry of "Apps & features" as "key name version", one a line.
tolvane_entries() {
  read_uninstall_entries
  awk '/^HKEY/ {key = $0} $1 == "DisplayName" {name[key] = $3} $1 == "DisplayVersion" {version[key] = $3}
       END {for (k in name) if (name[k] == "Tolvane") print k, name[k], version[k]}' <<<"$entries"
}
# What an installation is made of, to compare before and after a refusal.
installed_state() {
  tolvane_entries
  (cd "$drive_c" && find "Program Files/Tolvane" -type f -exec sha256sum {} + 2>/dev/null | sort)
  shortcuts
  send_to
}
# Installs silently; records the entries afterwards among the artifacts
# and in the test's output.
installs() {
  local step=$2
  wine_tool msiexec /i "$(windows_path "$1")" /qn /l*v "$(windows_path "$artifacts/$step.log")" ||
    fail "$step: the silent install ended with $? (its log: $artifacts/$step.log)"
  tolvane_entries | tee "$artifacts/$step.entries" | sed "s/^/$step: /"
}
# Exactly one entry, with version $1, and each shortcut once.
one_installation_of() {
  local listed
  listed=$(tolvane_entries)
  [ "$(wc -l <<<"$listed")" = 1 ] && [ "${listed##* }" = "$1" ] || fail "after $2, Apps & features lists: $listed"
  holds_exactly "$installed" "${package_files[@]}"
  [ "$(shortcuts | wc -l)" = 1 ] || fail "after $2, Start-menu shortcuts: $(shortcuts)"
  [ "$(send_to | wc -l)" = 1 ] || fail "after $2, Send to shortcuts: $(send_to)"
}
# A package the installed one makes refuse: with the installer's window
# (no /qn) it says why, and fails once the message is taken in; nothing of
# the installation changes.
refuses() {
  local step=$2 before message box status
  before=$(installed_state)
  wine_tool msiexec /i "$(windows_path "$1")" /l*v "$(windows_path "$artifacts/$step.log")" &
  local installer=$!
  # Wine's installer captions its message so; Windows' names the product.
  await box "Install Failed"
  message=$(probe text "Install Failed" 65535) || fail "$step: the message has no text"
  echo "$step: refused with \"$message\""
  grep -q "or a newer version is installed already" <<<"$message" || fail "$step: the installer said '$message'"
  screenshot "$step"
  xdotool key --clearmodifiers Return
  installer_ended() { ! kill -0 "$installer" 2>/dev/null; }
  wait_for 20 installer_ended || fail "$step: the installer did not end once its message was taken in"
  wait "$installer"
  status=$?
  # 1603, a fatal error, seen as its last byte.
  [ $status -eq $((1603 & 255)) ] || fail "$step: the refusing installer ended with $status"
  [ "$(installed_state)" = "$before" ] || fail "$step changed the installation: $(installed_state)"
  tolvane_entries | tee "$artifacts/$step.entries" | sed "s/^/$step: /"
}

installs "$e2e_tmp/older.msi" install_older
one_installation_of $older "installing $older"
installs "$e2e_tmp/newer.msi" upgrade
one_installation_of $newer "the upgrade to $newer"
runs_and_shows 'C:\Program Files\Tolvane\Tolvane.exe' upgraded_program
refuses "$e2e_tmp/older.msi" older_over_newer
refuses "$e2e_tmp/rebuilt.msi" same_version_rebuilt
refuses "$e2e_tmp/newer.msi" same_package_again
one_installation_of $newer "the refusals"
uninstalls "$e2e_tmp/newer.msi" uninstall_after_upgrade
echo "after the uninstall: $(tolvane_entries)"
echo PASS
