#!/usr/bin/env bash
# Builds the Windows copy's benchmark and runs it under Wine: the copy new
# and replacing against CopyFileW on one large file (default 1024 MiB in the
# Wine prefix's temporary folder). Arguments: [FOLDER] [MiB].
set -euo pipefail
cd "$(dirname "$0")/.."
build="${TOLVANE_WIN64_BUILD_DIR:-build-win64}"
[ -f "$build/CMakeCache.txt" ] ||
  cmake -S . -B "$build" -DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-mingw64.cmake -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --target win32_copy_bench -j2 >/dev/null
exec bash scripts/wine_run.sh "$build" "$build/tests/win32/win32_copy_bench.exe" "$@"
