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
pids=()
cleanup() { for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done; }
trap cleanup EXIT

# Xvfb picks a free display number and writes it to the descriptor. It never
# resets, which would drop a program connecting as the last one leaves.
exec 3< <(Xvfb -displayfd 1 -screen 0 1280x800x24 -nolisten tcp -noreset 2>/dev/null)
pids+=($!)
read -r -t 10 number <&3 || { echo "The virtual X server did not start." >&2; exit 1; }
export DISPLAY=":$number"
openbox --sm-disable >/dev/null 2>&1 &
pids+=($!)
x11vnc -display "$DISPLAY" -localhost -rfbport "$port" -forever -shared -nopw -quiet >/dev/null 2>&1 &
pids+=($!)

echo "No display found. Tolvane is served over VNC at 127.0.0.1:$port (this machine only)."
echo "Connect with a VNC viewer, for example:  vncviewer 127.0.0.1:$port"
echo "From another machine, tunnel first:  ssh -L $port:127.0.0.1:$port user@this-machine"
cd "$here"
LANG="${LANG:-C.UTF-8}" "${program[@]}" "$@"
