# Shared by the packaging checks, which go on after a failed check so that
# one run lists every fault: a scratch folder removed on exit, and fail/finish.
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
finish() {
  [ "$failures" -eq 0 ] || exit 1
  echo "$*"
}
# The manuals F1 opens, one per language, as an installation holds them
# under its prefix.
source "$(dirname "${BASH_SOURCE[0]}")/../support/manuals.sh"
mapfile -t manuals < <(manual_names | sed 's|^|share/tolvane/help/|')
