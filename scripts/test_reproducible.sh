#!/usr/bin/env bash
# Builds the packages of one commit twice and compares them byte for byte:
# Tolvane.exe, the Windows zip and installer, and the Debian package.
#   test_reproducible.sh [COMMIT]        (default: HEAD)
# Each build starts from its own clone in its own temporary folder, at
# another depth, under another umask, locale and time zone, and the second
# with its clock a year and more ahead, so that nothing of where, when or
# by whom a build ran may reach the packages. Both builds make the
# packages only (no tests, no benchmarks), without ccache, signing or a
# SOURCE_DATE_EPOCH of the caller's: time comes from the commit. What is
# built is the commit as committed: changes not committed are not in it.
# A difference is shown with diffoscope where it is installed, else cmp.
# TOLVANE_REPRODUCIBLE_KEEP=1 keeps the folders for a closer look.
set -uo pipefail
cd "$(dirname "$0")/.."
repo="$(pwd)"
commit="$(git rev-parse --verify "${1:-HEAD}^{commit}")" || exit 2
work="$(mktemp -d "${TMPDIR:-/tmp}/tolvane-reproducible.XXXXXX")"
if [ "${TOLVANE_REPRODUCIBLE_KEEP:-0}" = 1 ]; then
  echo "keeping $work"
else
  trap 'rm -rf "$work"' EXIT
fi
jobs="${TOLVANE_JOBS:-1}"
unset SOURCE_DATE_EPOCH TOLVANE_SIGN_CERT TOLVANE_SIGN_KEY TOLVANE_SIGN_TIMESTAMP_URL CCACHE_DIR
export CCACHE_DISABLE=1

# build NAME SOURCE_FOLDER: clones the commit there and builds the Linux and
# the Windows packages into $work/NAME.
build() {
  local name=$1 source=$2 out="$work/$1"
  mkdir -p "$out" "$(dirname "$source")"
  git clone -q --no-checkout "$repo" "$source" && git -C "$source" checkout -q --detach "$commit" || return 1
  cmake -S "$source" -B "$source/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DTOLVANE_BUILD_TESTS=OFF -DTOLVANE_BUILD_BENCH=OFF >/dev/null || return 1
  cmake --build "$source/build" -j"$jobs" >"$out/linux-build.log" 2>&1 || { tail -40 "$out/linux-build.log"; return 1; }
  (cd "$source/build" && cpack -G DEB -B "$out/deb" >"$out/cpack.log" 2>&1) || { cat "$out/cpack.log"; return 1; }
  cmake -S "$source" -B "$source/build-win64" -DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-mingw64.cmake \
    -DCMAKE_BUILD_TYPE=Release -DTOLVANE_BUILD_TESTS=OFF -DTOLVANE_BUILD_BENCH=OFF >/dev/null || return 1
  cmake --build "$source/build-win64" -j"$jobs" >"$out/windows-build.log" 2>&1 ||
    { tail -40 "$out/windows-build.log"; return 1; }
  mkdir -p "$out/packages"
  cp "$source/build-win64/Tolvane.exe" "$source"/build-win64/Tolvane-*-win64.zip "$source"/build-win64/Tolvane-*-win64.msi \
    "$out"/deb/*.deb "$out/packages/"
}

started=$SECONDS
echo "Building $commit twice into $work"
(umask 022 && export LC_ALL=C.UTF-8 TZ=UTC && build first "$work/src/tolvane") || { echo "the first build failed"; exit 1; }
# The second: deeper, another name, private files, Japanese, nine hours
# east, and a clock 400 days ahead where libfaketime is there.
later=()
command -v faketime >/dev/null && later=(faketime -f +400d)
(umask 077 && export LC_ALL=ja_JP.UTF-8 TZ=Asia/Tokyo &&
  "${later[@]}" bash -c "$(declare -f build); $(declare -p repo commit work jobs); build second '$work/elsewhere/much/deeper/checkout'") ||
  { echo "the second build failed"; exit 1; }
echo "both builds took $((SECONDS - started)) s"

status=0
compared=0
for file in "$work"/first/packages/*; do
  [ -f "$file" ] || continue
  name=$(basename "$file")
  compared=$((compared + 1))
  other="$work/second/packages/$name"
  if [ ! -f "$other" ]; then
    echo "DIFFERS: $name was made by the first build only"
    status=1
  elif cmp -s "$file" "$other"; then
    echo "same: $name ($(sha256sum <"$file" | cut -c1-16)…)"
  else
    status=1
    echo "DIFFERS: $name"
    if command -v diffoscope >/dev/null; then
      (cd "$work" && timeout 300 diffoscope --text - --max-report-size 200000 --no-progress \
        "first/packages/$name" "second/packages/$name" 2>&1 | head -200)
    else
      echo "$(cmp -l "$file" "$other" | wc -l) bytes differ; the first ones (offset, octal values):"
      cmp -l "$file" "$other" | head -20
    fi
  fi
done
[ "$compared" -eq 4 ] || { echo "expected 4 packages from each build, compared $compared"; status=1; }
[ $status -eq 0 ] && echo "reproducible: the $compared packages of both builds are the same" ||
  echo "NOT REPRODUCIBLE"
exit $status
