#!/usr/bin/env bash
# Installs the build into a fresh prefix and checks it as a desktop would:
# every file in its place, the desktop entry and the AppStream metadata
# accepted by their validators, the icon the entry names present in the theme,
# and every manual (one per language), with the sections F1 asks for.
# Usage: install_test.sh <build dir>
set -euo pipefail
build="$1"
source "$(dirname "$0")/checks.sh"
prefix="$scratch"

cmake --install "$build" --prefix "$prefix" >/dev/null

expected=(
  share/applications/tolvane.desktop
  share/metainfo/io.github.tolvane.tolvane.metainfo.xml
  "${manuals[@]}"
  share/doc/tolvane/LICENSE
  share/doc/tolvane/copyright
)
for size in 16 22 24 32 48 64 128 256; do
  expected+=("share/icons/hicolor/${size}x${size}/apps/tolvane.png")
done
expected+=(bin/Tolvane)
for file in "${expected[@]}"; do
  [ -f "$prefix/$file" ] || fail "not installed: $file"
done
[ -x "$prefix/bin/Tolvane" ] || fail "bin/Tolvane is not executable"

desktop="$prefix/share/applications/tolvane.desktop"
metainfo="$prefix/share/metainfo/io.github.tolvane.tolvane.metainfo.xml"
desktop-file-validate "$desktop" || fail "desktop-file-validate rejects the desktop entry"
appstreamcli validate --no-net --pedantic "$metainfo" || fail "appstreamcli rejects the metadata"

key() { sed -n "s/^$1=//p" "$desktop"; }
# Files chosen in a file manager ("Open with") come as full paths.
[ "$(key Exec)" = "Tolvane %F" ] || fail "Exec is '$(key Exec)'"
# Each manual's language has its texts in the desktop entry, the metadata
# and its manual page, all made from the manual.
for name in $(manual_names); do
  locale="$(manual_locale "$name")"
  page="$prefix/share/$(manual_page_of "$name")"
  [ -f "$page" ] || fail "no manual page $page for $name"
  warnings="$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$page" 2>&1 >/dev/null)"
  [ -z "$warnings" ] || fail "man warns on $page: $warnings"
  [ -n "$locale" ] || continue
  for field in GenericName Comment Keywords; do
    [ -n "$(key "$field\\[$locale\\]")" ] || fail "no $field[$locale] in the desktop entry"
  done
  grep -q "<summary xml:lang=\"$locale\">" "$metainfo" || fail "no summary in $locale in the metadata"
done
case "$(key Categories)" in *Utility\;*) ;; *) fail "not in the Utility menu: $(key Categories)" ;; esac
icon="$(key Icon)"
[ -f "$prefix/share/icons/hicolor/48x48/apps/$icon.png" ] || fail "the icon '$icon' is not in the theme"
grep -q '<launchable type="desktop-id">tolvane.desktop</launchable>' "$metainfo" ||
  fail "the metadata does not launch the installed desktop entry"
grep -q "<release version=\"$(sed -n 's/^set(TOLVANE_VERSION "\(.*\)")/\1/p' "$(dirname "$0")/../../res/version_record.cmake")\"" "$metainfo" ||
  fail "the metadata's release is not the program's version"

# The licence: the text itself, and in the Debian copyright file's form.
licence="$(dirname "$0")/../../LICENSE"
cmp -s "$licence" "$prefix/share/doc/tolvane/LICENSE" || fail "the installed LICENSE is not the project's"
grep -q '<project_license>MIT</project_license>' "$metainfo" || fail "the metadata names no MIT licence"
copyright="$prefix/share/doc/tolvane/copyright"
grep -qx 'License: Expat' "$copyright" || fail "the copyright file names no licence"
holder=$(sed -n 's/^Copyright (c) //p' "$licence")
grep -qx "Copyright: $holder" "$copyright" || fail "the copyright file does not name $holder"
# Every line of the terms, indented, an empty line as " .".
terms=$(sed -n '/^Permission/,$p' "$licence" | sed 's/^$/./; s/^/ /')
[ "$(sed -n '/^ Permission/,$p' "$copyright")" = "$terms" ] || fail "the copyright file's terms differ from LICENSE"

for manual in "${manuals[@]}"; do
  for section in ctx-20066 ctx-20064; do
    grep -q "id=\"$section\"" "$prefix/$manual" || fail "$manual has no section $section"
  done
done
if grep -q '@[A-Z_]*@' "${manuals[@]/#/$prefix/}" "$metainfo"; then fail "a placeholder was left unfilled"; fi

for size in 16 22 24 32 48 64 128 256; do
  cmp -s "$build/icons/tolvane-$size.png" "$prefix/share/icons/hicolor/${size}x${size}/apps/tolvane.png" ||
    fail "the ${size}x${size} icon is not the rendered one"
done

finish "installed and valid"
