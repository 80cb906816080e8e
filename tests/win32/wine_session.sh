#!/usr/bin/env bash
# One Wine session for a whole test run of a Windows build folder:
#   wine_session.sh start BUILD   a virtual display, the prefix, and one
#                                 persistent wine server for every test
#   wine_session.sh stop BUILD    ends both, by the pids and prefix noted
# Each test executable then starts in a fraction of a second instead of
# about one.
set -euo pipefail
source "$(dirname "$0")/../../scripts/wine_command.sh"
action="$1"
build="$(cd "$2" && pwd)"
root="$build/wine"
session="$root/session.env"
virtual_display="$(dirname "$0")/../../scripts/virtual_display.sh"
wine_environment "$root"

stop() {
  if [ -f "$session" ]; then
    # shellcheck source=/dev/null
    . "$session"
    wineserver -k >/dev/null 2>&1 || true
    # shellcheck disable=SC2086 # one id per word
    bash "$virtual_display" stop ${VIRTUAL_DISPLAY_PIDS:-}
    rm -f "$session"
  else
    wineserver -k >/dev/null 2>&1 || true
  fi
}

case "$action" in
  start)
    stop
    mkdir -p "$root" "$HOME" "$WINEPREFIX"
    # The session's Recycle Bin (Wine keeps it in this trash), emptied at
    # its start, so that it holds only what this run's tests put there.
    rm -rf "$XDG_DATA_HOME/Trash"
    mkdir -p "$XDG_DATA_HOME"
    # The display outlives this script, in a session of its own, until the
    # stop. The session file holds its DISPLAY and what to stop.
    bash "$virtual_display" start 1280x1024x24 --detach >"$session.new" || { rm -f "$session.new"; exit 1; }
    mv "$session.new" "$session"
    # A new prefix is made on the session's display, before the session's
    # own server: its making ends the session it was made in.
    (
      # shellcheck source=/dev/null
      . "$session"
      export DISPLAY
      bash "$(dirname "$0")/../../scripts/wine_prefix.sh" "$build"
    )
    # Persistent before any other Wine process: a second -p would fail.
    wineserver -p </dev/null >/dev/null 2>&1
    # A Japanese locale for the code page 932 runs, made in the build folder
    # rather than installed into the system.
    if [ ! -d "$root/locale/ja_JP.UTF-8" ]; then
      mkdir -p "$root/locale"
      localedef -i ja_JP -f UTF-8 "$root/locale/ja_JP.UTF-8" >/dev/null 2>&1 || true
    fi
    # The prefix's services and desktop start with the first program of the
    # session and live as long as the server. Started here, they hold no
    # test's output open, which a test runner would wait on.
    (
      # shellcheck source=/dev/null
      . "$session"
      export DISPLAY
      wine_tool wineboot </dev/null >/dev/null 2>&1
    )
    ;;
  stop)
    stop
    ;;
  *)
    echo "usage: $0 start|stop BUILD" >&2
    exit 2
    ;;
esac
