# The harness of the end-to-end tests of the Windows build, on top of the
# Linux one (tests/e2e/lib.sh: bounded waits, failure screenshots, scratch
# folder): a private Xvfb without a window manager, a Wine prefix and home of
# the test's own inside the scratch folder, one persistent wine server for
# the test, and win_probe.exe for what xdotool cannot do inside Wine.
#
# A test sets `artifacts` and `probe_exe` before start_wine_desktop. On exit
# the program, the wine server of the test's prefix (and only that), Xvfb
# and the scratch folder go.
source "$(dirname "${BASH_SOURCE[0]}")/../../e2e/lib.sh"
repo_root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../../.." && pwd)"
source "$repo_root/scripts/wine_command.sh"

wine_cleanup() {
  [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null
  # Scoped to the test's own prefix: ends its server and every program in it.
  [ -n "${WINEPREFIX:-}" ] && [ -d "$WINEPREFIX" ] && wineserver -k 2>/dev/null
  e2e_cleanup
}
trap wine_cleanup EXIT

start_wine_desktop() {
  start_screen
  wine_environment "$e2e_tmp/wine"
  mkdir -p "$WINEPREFIX" "$HOME"
  # The prefix first: its making ends the session it was made in.
  bash "$repo_root/scripts/wine_prefix.sh" "$e2e_tmp" || fail "no Wine prefix"
  wineserver -p || fail "wineserver did not start"
  # The services and the desktop, started here, hold none of the test's
  # output open (a $(probe ...) would wait for them).
  wine_tool wineboot </dev/null >/dev/null 2>&1 || fail "the Wine session did not start"
}

probe() { "${wine_command[@]}" "$probe_exe" "$@"; }

# The same file as Wine's Z: drive shows it.
windows_path() { local p="Z:$1"; echo "${p//\//\\}"; }

# Clicks, as a user would, the middle of control $2 of window $1 (see
# win_probe for how windows are named).
click_control() {
  local at
  at=$(probe centre "$1" "$2") || fail "no control $2 in '$1'"
  xdotool mousemove $at click 1
}

# Waits for the window $2 and stores its handle in the variable named $1.
await() {
  local -n into=$1
  into=$(probe wait "$2" 15) || fail "no window '$2' appeared"
}
await_gone() { probe gone "$1" 10 || fail "the window '$2' did not close"; }

# A window $1 shows the text $3 in control $2.
expect_text() {
  local text
  text=$(probe text "$1" "$2") || fail "no control $2 in '$1'"
  [ "$text" = "$3" ] || fail "'$1' says '$text', not '$3'"
}

