#!/usr/bin/env bash
# Builds Tolvane and runs every test:
#   1. the Linux build in build/ and the Windows build (MinGW-w64, run under
#      Wine) in build-win64/, built side by side, one core each, then tested;
#   2. the sanitizer build in build-asan/ and a short run of each fuzz target;
#   3. beside those, once the builds are done, two more builds of the
#      packages of this commit, compared byte for byte
#      (scripts/test_reproducible.sh), at the lowest priority so that they
#      take only what the tests leave of the cores.
# The verdict covers every stage.
set -uo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh || exit 1
linux_build="${TOLVANE_BUILD_DIR:-build}"
win_build="${TOLVANE_WIN64_BUILD_DIR:-build-win64}"
logs="$(mktemp -d)"
trap 'rm -rf "$logs"' EXIT
jobs=$(( $(nproc) > 1 ? $(nproc) / 2 : 1 ))

# The two builds share the cores; their tests run one set after the other,
# so that the window tests of each, which wait on windows for a bounded time,
# are not slowed by the other set.
linux_build_stage() { TOLVANE_JOBS=$jobs bash scripts/build.sh; }
windows_build_stage() { TOLVANE_JOBS=$jobs bash scripts/build_win64.sh; }
linux_build_stage >"$logs/linux-build.log" 2>&1 &
linux_pid=$!
windows_build_stage >"$logs/windows-build.log" 2>&1 &
windows_pid=$!
wait "$linux_pid"; linux_status=$?
wait "$windows_pid"; windows_status=$?

reproducible_started=$SECONDS
TOLVANE_JOBS=2 nice -n 19 bash scripts/test_reproducible.sh >"$logs/reproducible.log" 2>&1 &
reproducible_pid=$!

echo "===== Linux build and tests ($linux_build) ====="
cat "$logs/linux-build.log"
if [ $linux_status -eq 0 ]; then
  (cd "$linux_build" && ctest --output-on-failure --timeout 300 -j"$(nproc)"); linux_status=$?
fi

echo "===== Windows build and tests under Wine ($win_build) ====="
cat "$logs/windows-build.log"
if [ $windows_status -eq 0 ]; then
  (cd "$win_build" && ctest --output-on-failure --timeout 300); windows_status=$?
  # The session's server is stopped by the tests' own clean-up; this is for
  # a run that was cut short on the way.
  [ -f "$win_build/wine/session.env" ] && bash tests/win32/wine_session.sh stop "$win_build"
fi

echo "===== Sanitizer build and tests ====="
bash scripts/test_sanitizers.sh; sanitizer_status=$?
echo "===== Fuzz targets ====="
bash scripts/test_fuzz.sh; fuzz_status=$?

echo "===== Reproducible packages ====="
waited_from=$SECONDS
wait "$reproducible_pid"; reproducible_status=$?
cat "$logs/reproducible.log"
echo "The comparison took $((SECONDS - reproducible_started)) s beside the other stages," \
  "and $((SECONDS - waited_from)) s after them."

echo "====="
verdict() { [ "$1" -eq 0 ] && echo passed || echo "FAILED (exit $1)"; }
echo "Linux:      $(verdict $linux_status)"
echo "Windows:    $(verdict $windows_status)"
echo "Sanitizers: $(verdict $sanitizer_status)"
echo "Fuzzing:    $(verdict $fuzz_status)"
echo "Reproducible: $(verdict $reproducible_status)"
[ $linux_status -eq 0 ] && [ $windows_status -eq 0 ] && [ $sanitizer_status -eq 0 ] && [ $fuzz_status -eq 0 ] &&
  [ $reproducible_status -eq 0 ]
