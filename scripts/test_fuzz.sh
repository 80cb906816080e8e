#!/usr/bin/env bash
# Each fuzz target for a short, fixed time: enough to catch a regression in
# the name rules, the code page conversions or the Windows dialog templates.
# Longer runs: scripts/fuzz.sh.
set -euo pipefail
cd "$(dirname "$0")/.."
exec bash scripts/fuzz.sh --seconds "${TOLVANE_FUZZ_SECONDS:-20}"
