#!/usr/bin/env bash
# The unit, dialog, Qt, window-system and copy tests again, built with
# AddressSanitizer and UndefinedBehaviorSanitizer in build-asan/. A finding fails its test. Which
# tests cannot run instrumented, and why, is said beside them in tests/.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build_asan.sh tolvane_test_programs
source scripts/sanitizer_env.sh
cd "${TOLVANE_ASAN_BUILD_DIR:-build-asan}"
ctest --output-on-failure --timeout 300 -j"$(nproc)"
