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
wine_environment "$root"

stop() {
  if [ -f "$session" ]; then
    # shellcheck source=/dev/null
    . "$session"
    wineserver -k >/dev/null 2>&1 || true
    if [ -n "${XVFB_PID:-}" ] && kill -0 "$XVFB_PID" 2>/dev/null; then
      kill "$XVFB_PID" 2>/dev/null || true
      for _ in $(seq 50); do kill -0 "$XVFB_PID" 2>/dev/null || break; sleep 0.1; done
    fi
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
    # Xvfb picks a free display number and writes it to the file. It never
    # resets, which would drop a program connecting as the last one leaves.
    rm -f "$root/display"
    setsid Xvfb -displayfd 5 -screen 0 1280x1024x24 -nolisten tcp -noreset 5>"$root/display" </dev/null >/dev/null 2>&1 &
    xvfb=$!
    for _ in $(seq 100); do [ -s "$root/display" ] && break; sleep 0.1; done
    [ -s "$root/display" ] || { echo "Xvfb did not start" >&2; kill "$xvfb" 2>/dev/null; exit 1; }
    printf 'DISPLAY=:%s\nXVFB_PID=%s\n' "$(head -n1 "$root/display")" "$xvfb" >"$session"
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
