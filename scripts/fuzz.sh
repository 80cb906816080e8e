#!/usr/bin/env bash
# Builds the fuzz targets (fuzz/) in build-asan/ and runs each for a while,
# as many at once as there are cores (or $TOLVANE_FUZZ_JOBS). Fails when any target finds a crash, a
# sanitizer report or a broken property.
#
#   scripts/fuzz.sh [--seconds N] [target ...]    (default: 60 s, every target)
#
# A target starts from its seeds in fuzz/corpus/<target>/ and from what it
# kept in earlier runs in build-asan/fuzz/corpus/<target>/. An input that
# broke something is left as build-asan/fuzz/findings/<target>/crash-*;
# run it again with build-asan/fuzz/fuzz_<target> FILE.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=60
targets=()
while [ $# -gt 0 ]; do
  case "$1" in
    --seconds) seconds="$2"; shift 2 ;;
    --seconds=*) seconds="${1#*=}"; shift ;;
    -h|--help) sed -n '2,12p' "$0"; exit 0 ;;
    *) targets+=("$1"); shift ;;
  esac
done
[ ${#targets[@]} -gt 0 ] || targets=($(ls fuzz/corpus))

build="${TOLVANE_ASAN_BUILD_DIR:-build-asan}"
bash scripts/build_asan.sh "${targets[@]/#/fuzz_}" >/dev/null
source scripts/sanitizer_env.sh

run_target() {
  local target="$1" seconds="$2" build="$3"
  local work="$build/fuzz/corpus/$target" findings="$build/fuzz/findings/$target"
  local log="$build/fuzz/$target.log"
  mkdir -p "$work" "$findings"
  local status=0
  "$build/fuzz/fuzz_$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -use_value_profile=1 \
    -print_final_stats=1 -artifact_prefix="$findings/" "$work" "fuzz/corpus/$target" >"$log" 2>&1 || status=$?
  local runs corpus
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  corpus=$(ls "$work" | wc -l)
  if [ "$status" -eq 0 ]; then
    printf '%-16s %10s inputs in %s s, %s kept in its corpus, nothing found\n' "$target" "${runs:-?}" "$seconds" "$corpus"
  else
    printf '%-16s FOUND SOMETHING (exit %s) after %s inputs; log: %s\n' "$target" "$status" "${runs:-?}" "$log"
    grep -E 'PROPERTY FAILED|ERROR: |SUMMARY: |runtime error|Test unit written' "$log" | head -20
    return 1
  fi
}
export -f run_target

jobs="${TOLVANE_FUZZ_JOBS:-$(nproc)}"
echo "Fuzzing ${targets[*]} for $seconds s each, $jobs at a time"
printf '%s\n' "${targets[@]}" | xargs -P "$jobs" -I{} bash -c 'run_target "$@"' _ {} "$seconds" "$build"
