#!/usr/bin/env bash
# Every library of the tool chain that Tolvane.exe links has its notice in
# both packages. Read from the linker's map of the program: each archive a
# member was pulled from, and each start-up object, that lies outside the
# build tree is one of the tool chain's, and must be named on a "Linked as:"
# line of THIRD-PARTY-NOTICES.txt as the zip and the installer hold it.
# A notice taken out, or a library newly linked, fails here.
#   notices_test.sh MAP ZIP MSI BUILD_DIR
set -uo pipefail
map="$1"
zip="$2"
msi="$(realpath "$3")"
build="$4"
source "$(dirname "$0")/../../packaging/checks.sh"

# "Archive member included to satisfy reference by file (symbol)" lists
# archive(member) at the start of a line; LOAD lines name every object
# file given to the link.
{
  sed -n '/^Archive member included/,/^Discarded input sections/p' "$map" |
    sed -n 's/^\(\/[^( ]*\.a\)(.*/\1/p'
  sed -n 's/^LOAD \(\/.*\.o\)$/\1/p' "$map"
} | awk -v tree="$(realpath "$build")/" 'index($0, tree) != 1' | sort -u >"$scratch/paths"
sed 's|.*/||' "$scratch/paths" | sort -u >"$scratch/linked"
# Guard against a map read wrongly: these are always there.
for library in crt2.o libmingwex.a libstdc++.a; do
  grep -qxF "$library" "$scratch/linked" || fail "the map names no $library: is $map the program's map?"
done

# The notices as each package ships them.
folder="$(basename "$zip" .zip)"
unzip -p "$zip" "$folder/THIRD-PARTY-NOTICES.txt" >"$scratch/zip.txt" 2>/dev/null && [ -s "$scratch/zip.txt" ] ||
  fail "the zip holds no $folder/THIRD-PARTY-NOTICES.txt"
mkdir "$scratch/msi"
(cd "$scratch/msi" && msiextract "$msi" >/dev/null) || fail "msiextract cannot read $msi"
msi_notices="$(find "$scratch/msi" -name THIRD-PARTY-NOTICES.txt)"
[ -n "$msi_notices" ] && cp "$msi_notices" "$scratch/msi.txt" || fail "the installer holds no THIRD-PARTY-NOTICES.txt"
[ -f "$scratch/msi.txt" ] && ! cmp -s "$scratch/zip.txt" "$scratch/msi.txt" &&
  fail "the zip's and the installer's THIRD-PARTY-NOTICES.txt differ"

sed -n 's/^Linked as: //p' "$scratch/zip.txt" | tr ' ' '\n' | sed '/^$/d' | sort -u >"$scratch/named"
while read -r library; do
  grep -qxF "$library" "$scratch/named" ||
    fail "Tolvane.exe links $(grep -m1 "/$library\$" "$scratch/paths"), whose notice THIRD-PARTY-NOTICES.txt lacks"
done <"$scratch/linked"
finish "every linked library has its notice: $(tr '\n' ' ' <"$scratch/linked")"
