#!/usr/bin/env bash
# Takes docs/screenshot-win32.png and docs/screenshot-win32-en.png: the real
# Win32 main window of Tolvane.exe under Wine, on a virtual display of its
# own, on a system set to Japanese and on one set to English.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build_win64.sh
build="$PWD/${TOLVANE_WIN64_BUILD_DIR:-build-win64}"
bash tests/win32/wine_session.sh start "$build"
pid=""
cleanup() {
  [ -n "$pid" ] && kill "$pid" 2>/dev/null || true
  bash tests/win32/wine_session.sh stop "$build"
}
trap cleanup EXIT
# shellcheck source=/dev/null
. "$build/wine/session.env"
export DISPLAY
for shot in ja_JP.UTF-8:docs/screenshot-win32.png en_US.UTF-8:docs/screenshot-win32-en.png; do
  LANG_FOR_WINE=${shot%%:*} bash scripts/wine_run.sh "$build" "$build/Tolvane.exe" >/dev/null 2>&1 &
  pid=$!
  window=""
  for _ in $(seq 300); do
    window="$(xdotool search --name '^Tolvane$' 2>/dev/null | head -n1 || true)"
    [ -n "$window" ] && break
    sleep 0.1
  done
  [ -n "$window" ] || { echo "Tolvane's window did not appear" >&2; exit 1; }
  # Let the window draw itself before it is taken.
  sleep 1
  xdotool windowfocus "$window" || true
  sleep 1
  import -window "$window" "${shot#*:}"
  echo "${shot#*:}"
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  # The next start finds no window of this one.
  for _ in $(seq 100); do
    xdotool search --name '^Tolvane$' >/dev/null 2>&1 || break
    sleep 0.1
  done
  pid=""
done
