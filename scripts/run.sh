#!/usr/bin/env bash
# Builds Tolvane and starts it:
#   run.sh [FILE...]   the Linux program (Qt), with those files listed
#   run.sh --windows [FILE...]
#                      the native Windows program, Tolvane.exe, under Wine
# Without a display, the real window runs on a virtual X server with a window
# manager, served over VNC to this machine only (127.0.0.1), so that it can
# still be reached. Words given are passed on to the program (files to list,
# the toolkit's switches), named from the folder run.sh was started in.
set -euo pipefail
here=$PWD
cd "$(dirname "$0")/.."
bash scripts/setup.sh
if [ "${1:-}" = "--windows" ]; then
  shift
  bash scripts/build_win64.sh
  build="$PWD/${TOLVANE_WIN64_BUILD_DIR:-build-win64}"
  # The Wine prefix and the home Wine sees lie inside the build folder.
  # Wine speaks the language of the user's locale, and so does the program.
  export LANG_FOR_WINE="${LANG_FOR_WINE:-${LC_ALL:-${LC_MESSAGES:-${LANG:-C.UTF-8}}}}"
  program=(bash "$PWD/scripts/wine_run.sh" "$build" "$build/Tolvane.exe")
else
  bash scripts/build.sh
  program=("$PWD/${TOLVANE_BUILD_DIR:-build}/Tolvane")
fi

if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] || [ -n "${QT_QPA_PLATFORM:-}" ]; then
  cd "$here"
  exec "${program[@]}" "$@"
fi

port="${TOLVANE_VNC_PORT:-5900}"
source scripts/virtual_display.sh
virtual_display_pids=()
vnc_pid=
cleanup() { virtual_display_stop "$vnc_pid" "${virtual_display_pids[@]}"; }
trap cleanup EXIT

virtual_display_start 1280x800x24 --window-manager || exit 1
x11vnc -display "$DISPLAY" -localhost -rfbport "$port" -forever -shared -nopw -quiet >/dev/null 2>&1 &
vnc_pid=$!

echo "No display found. Tolvane runs on the virtual display $DISPLAY, served over VNC at 127.0.0.1:$port (this machine only)."
echo "Connect with a VNC viewer, for example:  vncviewer 127.0.0.1:$port"
echo "From another machine, tunnel first:  ssh -L $port:127.0.0.1:$port user@this-machine"
cd "$here"
LANG="${LANG:-C.UTF-8}" "${program[@]}" "$@"
