#!/usr/bin/env bash
# Builds the Windows packages into build-win64/ (or $TOLVANE_WIN64_BUILD_DIR):
# Tolvane-<version>-win64.msi, the installer, and Tolvane-<version>-win64.zip,
# the portable program; the version is the version record's
# (res/version_record.cmake). Only the program is built, not the tests.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
build="${TOLVANE_WIN64_BUILD_DIR:-build-win64}"
cmake -S . -B "$build" -DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-mingw64.cmake -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j"${TOLVANE_JOBS:-$(nproc)}" --target win64_packages
ls -l "$build"/Tolvane-*-win64.msi "$build"/Tolvane-*-win64.zip
