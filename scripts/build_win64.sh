#!/usr/bin/env bash
# Cross-builds the Windows program and its tests into build-win64/ (or
# $TOLVANE_WIN64_BUILD_DIR) with MinGW-w64.
set -euo pipefail
cd "$(dirname "$0")/.."
build="${TOLVANE_WIN64_BUILD_DIR:-build-win64}"
cmake -S . -B "$build" -DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-mingw64.cmake -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j"${TOLVANE_JOBS:-$(nproc)}"
