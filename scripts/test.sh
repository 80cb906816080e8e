#!/usr/bin/env bash
# Builds Tolvane and runs every test: the Linux build in build/ and the
# Windows build (MinGW-w64, run under Wine) in build-win64/. The two run side
# by side, one core each, and the verdict covers both.
set -uo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh || exit 1
linux_build="${TOLVANE_BUILD_DIR:-build}"
win_build="${TOLVANE_WIN64_BUILD_DIR:-build-win64}"
logs="$(mktemp -d)"
trap 'rm -rf "$logs"' EXIT
jobs=$(( $(nproc) > 1 ? $(nproc) / 2 : 1 ))

linux() {
  TOLVANE_JOBS=$jobs bash scripts/build.sh &&
    (cd "$linux_build" && ctest --output-on-failure --timeout 300 -j"$jobs")
}
windows() {
  TOLVANE_JOBS=$jobs bash scripts/build_win64.sh &&
    (cd "$win_build" && ctest --output-on-failure --timeout 300 -j"$jobs")
  local status=$?
  # The session's server is stopped by the tests' own clean-up; this is for
  # a run that was cut short on the way.
  [ -f "$win_build/wine/session.env" ] && bash tests/win32/wine_session.sh stop "$win_build"
  return $status
}

linux >"$logs/linux.log" 2>&1 &
linux_pid=$!
windows >"$logs/windows.log" 2>&1 &
windows_pid=$!
wait "$linux_pid"; linux_status=$?
wait "$windows_pid"; windows_status=$?

echo "===== Linux build and tests ($linux_build) ====="
cat "$logs/linux.log"
echo "===== Windows build and tests under Wine ($win_build) ====="
cat "$logs/windows.log"
echo "====="
verdict() { [ "$1" -eq 0 ] && echo passed || echo "FAILED (exit $1)"; }
echo "Linux:   $(verdict $linux_status)"
echo "Windows: $(verdict $windows_status)"
[ $linux_status -eq 0 ] && [ $windows_status -eq 0 ]
