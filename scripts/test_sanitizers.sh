#!/usr/bin/env bash
# The unit, dialog, Qt and copy tests again, built with AddressSanitizer and
# UndefinedBehaviorSanitizer in build-asan/. A finding fails its test. Which
# tests cannot run instrumented, and why, is said beside them in tests/.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build_asan.sh unit_tests dialog_tests qt_backend_tests posix_copy_tests copy_contract_tests
source scripts/sanitizer_env.sh
cd "${TOLVANE_ASAN_BUILD_DIR:-build-asan}"
ctest --output-on-failure --timeout 300 -j"$(nproc)"
