#!/usr/bin/env bash
# Configures the sanitizer build (clang, AddressSanitizer and
# UndefinedBehaviorSanitizer, the fuzz targets) in build-asan/ (or
# $TOLVANE_ASAN_BUILD_DIR) and builds the targets given, nothing else.
set -euo pipefail
cd "$(dirname "$0")/.."
build="${TOLVANE_ASAN_BUILD_DIR:-build-asan}"
# -O1 keeps the reports' stacks close to the source and the build quick;
# the asserts stay on.
cmake -S . -B "$build" \
  -DCMAKE_CXX_COMPILER="${TOLVANE_CLANG:-clang++-14}" \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g" \
  -DTOLVANE_SANITIZE=ON -DTOLVANE_FUZZ=ON -DTOLVANE_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" -j"$(nproc)" --target "$@"
