#!/usr/bin/env bash
# Builds Tolvane in Release and prints its benchmark table. Arguments go to
# the runner (see bench/runner.cpp), e.g. --only copy, --runs 9, --verbose.
# With --only windows it also cross-builds Tolvane.exe and its Win32
# references (into build-win64-release/) and measures them under Wine.
# TOLVANE_JOBS sets how many compilers run at once (all cores by default).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
build="${TOLVANE_BENCH_BUILD_DIR:-build-release}"
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DTOLVANE_BUILD_TESTS=OFF >/dev/null
jobs="${TOLVANE_JOBS:-$(nproc)}"
cmake --build "$build" -j"$jobs" --target bench_runner bench_copy_driver bench_baseline_dialog Tolvane

windows=()
# The Win32 references are Japanese dialogs in the face Tolvane's Japanese
# window uses, so that both pay for the same fonts: Wine, and Tolvane.exe
# under it, speak Japanese here unless LANG_FOR_WINE says otherwise.
export LANG_FOR_WINE="${LANG_FOR_WINE:-ja_JP.UTF-8}"
for arg in "$@"; do
  [ "$arg" = windows ] || [ "$arg" = windows-startup ] || continue
  win="${TOLVANE_BENCH_WIN64_BUILD_DIR:-build-win64-release}"
  cmake -S . -B "$win" -DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-mingw64.cmake -DCMAKE_BUILD_TYPE=Release \
    -DTOLVANE_BUILD_TESTS=OFF >/dev/null
  cmake --build "$win" -j"$jobs" --target Tolvane bench_baseline_dialog_win bench_styled_dialog_win \
    bench_controls_dialog_win bench_copy_driver_win
  # What a user runs: the program without its symbols, as the packages hold it.
  refs="$win/bench/win32"
  x86_64-w64-mingw32-strip "$win/Tolvane.exe" "$refs/bench_baseline_dialog_win.exe" "$refs/bench_styled_dialog_win.exe" \
    "$refs/bench_controls_dialog_win.exe"
  bash scripts/wine_prefix.sh "$win"
  windows=(--windows-program "$win/Tolvane.exe" --windows-baseline "$refs/bench_baseline_dialog_win.exe"
    --windows-styled "$refs/bench_styled_dialog_win.exe" --windows-controls "$refs/bench_controls_dialog_win.exe"
    --windows-driver "$refs/bench_copy_driver_win.exe"
    --wine-root "$win/wine")
done
exec "$build/bench/bench_runner" "$@" "${windows[@]}"
