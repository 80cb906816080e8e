#!/usr/bin/env bash
# Builds the Debian package into a throw-away folder and reads it back with
# dpkg-deb: its control fields, what it depends on, and the files it puts
# under /usr; man finds its manual page in the language of the locale; its copyright file covers what the program holds, and
# SHA256SUMS beside it matches; and lintian reports no error, no warning
# and, even among its informational and pedantic tags, nothing about
# hardening.
# Usage: deb_test.sh <build dir> <version>
set -euo pipefail
build="$1"
version="$2"
source "$(dirname "$0")/checks.sh"
out="$scratch"

(cd "$build" && cpack -G DEB --config "$build/CPackConfig.cmake" -B "$out" >"$out/cpack.log" 2>&1) || {
  cat "$out/cpack.log"
  exit 1
}
deb="$out/tolvane_${version}_$(dpkg --print-architecture).deb"
[ -f "$deb" ] || { echo "no $deb"; ls "$out"; exit 1; }

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = tolvane ] || fail "Package is '$(field Package)'"
[ "$(field Version)" = "$version" ] || fail "Version is '$(field Version)'"
[ "$(field Section)" = utils ] || fail "Section is '$(field Section)'"
[ -n "$(field Maintainer)" ] || fail "no Maintainer"
[ -n "$(field Description)" ] || fail "no Description"
depends="$(field Depends)"
# A font for every script of the program's languages.
while IFS=';' read -r script _ _ _ packages; do
  case "$script" in '#'* | '') continue ;; esac
  packages="$(echo "$packages" | sed 's/^ *//; s/ *$//')"
  case "$depends" in *"$packages"*) ;; *) fail "Depends lacks the $script font ($packages): '$depends'" ;; esac
done <"$(dirname "$0")/../../res/dialog_fonts.txt"
case "$(field Recommends)" in *xdg-utils*) ;; *) fail "Recommends lacks xdg-utils" ;; esac
case "$(field Recommends)" in *qt6-translations-l10n*) ;; *) fail "Recommends lacks the toolkit's translations" ;; esac
# Found by dpkg-shlibdeps from the program's own links.
for library in libqt6widgets6 libc6 libstdc++6; do
  case "$depends" in *"$library"*) ;; *) fail "Depends lacks $library: '$depends'" ;; esac
done

dpkg-deb -c "$deb" | awk '{print $NF}' >"$out/files"
expected=(
  ./usr/share/applications/tolvane.desktop
  ./usr/share/metainfo/io.github.tolvane.tolvane.metainfo.xml
  "${manuals[@]/#/./usr/}"
  ./usr/share/icons/hicolor/16x16/apps/tolvane.png
  ./usr/share/icons/hicolor/256x256/apps/tolvane.png
  ./usr/bin/Tolvane
  ./usr/share/doc/tolvane/copyright
  ./usr/share/doc/tolvane/LICENSE
  ./usr/share/doc/tolvane/changelog.gz
)
for name in $(manual_names); do expected+=("./usr/share/$(manual_page_of "$name")"); done
for file in "${expected[@]}"; do
  grep -qxF "$file" "$out/files" || fail "not in the package: $file"
done
if grep -v -e '^\./usr/' -e '^\./$' "$out/files"; then fail "files outside /usr"; fi
dpkg-deb --fsys-tarfile "$deb" | tar -xO ./usr/share/doc/tolvane/copyright >"$out/copyright" 2>/dev/null
grep -qx 'License: Expat' "$out/copyright" || fail "the package's copyright file names no licence"
grep -q 'Permission is hereby granted' "$out/copyright" || fail "the package's copyright file lacks the licence's terms"
# The copyright file speaks of Tolvane alone, which is right while the
# program links every library of others dynamically (each package brings
# its own copyright, and dpkg-shlibdeps depends on it): in the linker's map,
# nothing outside the build tree is pulled from an archive but the C
# library's and the compiler's own static parts, which their licences'
# exceptions leave without a notice (glibc's libc_nonshared, GCC's libgcc).
map="$build/Tolvane.map"
if [ ! -s "$map" ]; then
  fail "no linker map $map"
# Read rightly, the map names the program's own libraries among the members.
elif ! grep -q '^[^ ]*libtolvane_app\.a(' "$map"; then
  fail "the map $map names no member of libtolvane_app.a"
else
  sed -n '/^Archive member included/,/^Discarded input sections/p' "$map" | sed -n 's/^\(\/[^( ]*\.a\)(.*/\1/p' |
    awk -v tree="$(realpath "$build")/" 'index($0, tree) != 1' | sort -u >"$out/static"
  while read -r archive; do
    case "$(basename "$archive")" in
      libc_nonshared.a | libgcc.a | libgcc_eh.a) ;;
      *) fail "the program links $archive statically, which the copyright file does not cover" ;;
    esac
  done <"$out/static"
fi
(cd "$out" && sha256sum --check --strict SHA256SUMS) || fail "SHA256SUMS does not match the package"

# The page man shows for the program, as a user of each language asks:
# locales of the test's own, since man picks the language only when the
# locale is there.
mkdir -p "$out/root" "$out/locale"
dpkg-deb -x "$deb" "$out/root"
manual_page() { LOCPATH="$out/locale" LC_ALL="$1" MANPATH="$out/root/usr/share/man" man -w Tolvane 2>&1; }
for row in C.UTF-8:man1 ja_JP.UTF-8:ja/man1 zh_TW.UTF-8:zh_TW/man1 pt_BR.UTF-8:pt_BR/man1; do
  locale="${row%%:*}"
  folder="${row#*:}"
  if [ "$locale" != C.UTF-8 ]; then
    localedef -i "${locale%.UTF-8}" -f UTF-8 "$out/locale/$locale" >/dev/null 2>&1 || fail "no locale $locale could be made"
  fi
  [ "$(manual_page "$locale")" = "$out/root/usr/share/man/$folder/Tolvane.1.gz" ] ||
    fail "under $locale man finds '$(manual_page "$locale")'"
done

# Every tag of level warning or above fails; an override the package
# carries names its reason beside it. A hardening tag fails at any level.
lintian --fail-on error,warning --display-info --pedantic --tag-display-limit 0 "$deb" >"$out/lintian.log" 2>&1 ||
  fail "lintian: $(grep -v 'running with root privileges' "$out/lintian.log")"
grep ' hardening-' "$out/lintian.log" && fail "lintian finds the program not hardened as Debian builds"
sed -e '/running with root privileges/d' -e 's/^/lintian: /' "$out/lintian.log"

finish "package $(basename "$deb") checked"
