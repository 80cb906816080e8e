#!/usr/bin/env bash
# Runs the tests whose names match REGEX N times (20 unless given) in each
# build folder that has them (build/ and build-win64/), while a load of its
# own keeps every core busy. A test that waits on time instead of on the
# state it needs fails here long before it fails for someone else.
#
#   scripts/soak.sh REGEX [N]
#
# Prints one line per test, failures first: "BUILD/NAME: k of N failed".
# A round with a failure keeps, in BUILD/soak/<start time>/run-<i>/, the test
# runner's output (ctest.log, with the output of each failed test) and the
# screenshots made while it ran (*.png, under the folders they were written
# to). Soaks of different tests may run side by side, also in one build.
#
# The tests of a build run one after the other, as the test command runs
# the Windows ones. What a test needs set up once (the Wine session of the
# Windows tests) is set up before the first round and ended after the last.
# TOLVANE_SOAK_LOAD: how many busy processes make the load (one per core).
set -uo pipefail
cd "$(dirname "$0")/.." || exit 2
usage() { echo "usage: scripts/soak.sh REGEX [N]" >&2; exit 2; }
{ [ $# -ge 1 ] && [ $# -le 2 ]; } || usage
regex=$1
runs=${2:-20}
[[ $runs =~ ^[1-9][0-9]*$ ]] || usage
load=${TOLVANE_SOAK_LOAD:-$(nproc)}
builds=("${TOLVANE_BUILD_DIR:-build}" "${TOLVANE_WIN64_BUILD_DIR:-build-win64}")

load_pids=()
cleanups=() # "build<TAB>test" of the fixtures set up, ended on the way out
finish() {
  local pid entry
  for pid in "${load_pids[@]}"; do kill "$pid" 2>/dev/null; done
  for pid in "${load_pids[@]}"; do wait "$pid" 2>/dev/null; done
  for entry in "${cleanups[@]}"; do
    run_alone "${entry%%$'\t'*}" "${entry#*$'\t'}" >/dev/null 2>&1
  done
  rm -rf "$scratch"
}
trap finish EXIT
trap 'exit 130' INT TERM

# One test by its exact name, without the fixtures ctest would add.
exact() { printf '^%s$' "$(printf '%s' "$1" | sed 's/[][\.*^$+?(){}|]/\\&/g')"; }
run_alone() { (cd "$1" && ctest -R "$(exact "$2")" -FA '.*' --timeout 300 --output-on-failure); }

# The tests of build $1 matching the regex, one a line as "kind<TAB>name",
# kind being setup, cleanup or test.
list_tests() {
  (cd "$1" && ctest --show-only=json-v1 -R "$regex") | python3 -c '
import json, sys
for test in json.load(sys.stdin)["tests"]:
    properties = {p["name"] for p in test.get("properties", [])}
    kind = "setup" if "FIXTURES_SETUP" in properties else "cleanup" if "FIXTURES_CLEANUP" in properties else "test"
    print(kind + "\t" + test["name"])
'
}

started=$(date +%Y%m%d-%H%M%S)
scratch=$(mktemp -d)
declare -A failed=()
declare -a order=() soaked_builds=() selections=() members=()
for build in "${builds[@]}"; do
  [ -f "$build/CTestTestfile.cmake" ] || { echo "soak: $build is not built, left out" >&2; continue; }
  listing=$(list_tests "$build") || exit 1
  names=()
  while IFS=$'\t' read -r kind name; do
    [ "$kind" = test ] || continue
    names+=("$name")
    order+=("$build/$name")
    failed["$build/$name"]=0
  done <<<"$listing"
  [ ${#names[@]} -gt 0 ] || continue
  soaked_builds+=("$build")
  selection=""
  for name in "${names[@]}"; do selection+="${selection:+|}$(exact "$name")"; done
  selections+=("$selection")
  members+=("$(printf '%s\n' "${names[@]}")")
  while IFS=$'\t' read -r kind name; do
    case $kind in
      setup) run_alone "$build" "$name" >"$scratch/setup.log" 2>&1 ||
        { cat "$scratch/setup.log" >&2; echo "soak: $build/$name failed" >&2; exit 1; } ;;
      cleanup) cleanups+=("$build"$'\t'"$name") ;;
    esac
  done <<<"$listing"
done
[ ${#order[@]} -gt 0 ] || { echo "soak: no test matches '$regex'" >&2; exit 1; }

for ((i = 0; i < load; i++)); do
  sha256sum /dev/zero >/dev/null 2>&1 &
  load_pids+=($!)
done

any_failed=0
for ((round = 1; round <= runs; round++)); do
  echo "soak: round $round of $runs" >&2
  for b in "${!soaked_builds[@]}"; do
    build=${soaked_builds[b]}
    kept="$(cd "$build" && pwd)/soak/$started/run-$round"
    log="$scratch/ctest.log"
    : >"$scratch/round-start"
    (cd "$build" && ctest -R "${selections[b]}" -FA '.*' --timeout 300 --output-on-failure) >"$log" 2>&1
    status=$?
    # The failed tests as this run's own output names them ("  12 - name
    # (Failed)"): the runner's list of the last failures is shared by every
    # run in the build folder.
    round_failed=()
    while IFS= read -r name; do round_failed+=("$name"); done < <(
      sed -n '/^The following tests FAILED:/,$ s/^[[:space:]]*[0-9][0-9]* - \(.*\) (.*)$/\1/p' "$log")
    if [ ${#round_failed[@]} -eq 0 ] && [ $status -ne 0 ]; then
      echo "soak: ctest ended with $status in $build without naming a failed test" >&2
      mapfile -t round_failed <<<"${members[b]}"
    fi
    [ ${#round_failed[@]} -gt 0 ] || continue
    any_failed=1
    mkdir -p "$kept"
    cp "$log" "$kept/ctest.log"
    (cd "$build" && find . -path ./soak -prune -o -name '*.png' -newer "$scratch/round-start" -print0 |
      xargs -0 -r cp --parents -t "$kept/")
    for name in "${round_failed[@]}"; do
      failed["$build/$name"]=$((failed["$build/$name"] + 1))
      echo "soak: $build/$name failed in round $round, see $kept/" >&2
    done
  done
done

# Failures first, most first; then the rest in the order ctest lists them.
for test in "${order[@]}"; do
  printf '%s\t%s\n' "${failed[$test]}" "$test"
done | sort -t$'\t' -k1,1nr -s | while IFS=$'\t' read -r count test; do
  echo "$test: $count of $runs failed"
done
[ $any_failed -eq 0 ] && exit 0
echo "Output and screenshots of the failed rounds: <build>/soak/$started/run-<round>/" >&2
exit 1
