#!/usr/bin/env bash
# Builds the Windows packages into build-win64/ (or $TOLVANE_WIN64_BUILD_DIR):
# Tolvane-<version>-win64.msi, the installer, and Tolvane-<version>-win64.zip,
# the portable program, with SHA256SUMS beside them; the version is the
# version record's (res/version_record.cmake). Only the program is built,
# not the tests.
# Signing (docs/windows.md): with TOLVANE_SIGN_CERT and TOLVANE_SIGN_KEY set
# (and TOLVANE_SIGN_PASS_FILE, TOLVANE_SIGN_TIMESTAMP_URL where needed), the
# program is signed before it is packed and the installer after; the
# packages are then made again whatever the build had, so that they are
# signed or not as the environment says.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
build="${TOLVANE_WIN64_BUILD_DIR:-build-win64}"
cmake -S . -B "$build" -DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-mingw64.cmake -DCMAKE_BUILD_TYPE=Release >/dev/null
rm -f "$build"/Tolvane-*-win64.msi "$build"/Tolvane-*-win64.zip
cmake --build "$build" -j"${TOLVANE_JOBS:-$(nproc)}" --target win64_packages
ls -l "$build"/Tolvane-*-win64.msi "$build"/Tolvane-*-win64.zip
(cd "$build" && sha256sum --check SHA256SUMS)
