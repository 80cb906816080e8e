#!/usr/bin/env bash
# Makes the Wine prefix of a Windows build folder, once: wine_prefix.sh BUILD.
# Prints nothing when the prefix is ready already. Safe to run from several
# tests at once: the first makes it, the others wait for it. Run it before a
# persistent wine server is started for the prefix: a new prefix's session is
# ended once it is made (see the end).
set -euo pipefail
source "$(dirname "$0")/wine_command.sh"
build="$(cd "$1" && pwd)"
root="$build/wine"
wine_environment "$root"
ready="$WINEPREFIX/.tolvane-ready"
# Wine's Recycle Bin is the trash in this data folder; without the folder
# Wine cannot make the trash, and deletes what it was to keep.
mkdir -p "$XDG_DATA_HOME"

# Wine draws the caption's minimise, maximise and close boxes with its
# symbol font, which Debian installs outside the prefix (fonts-wine):
# without it they show as the letters "0 1 r". Copied whole under a
# temporary name, so that tests starting side by side never see half.
fonts_dir="$WINEPREFIX/drive_c/windows/Fonts"
install_symbol_font() {
  local font
  for font in /usr/share/wine/fonts/marlett.ttf /usr/lib/wine/fonts/marlett.ttf; do
    [ -f "$font" ] || continue
    [ -f "$fonts_dir/marlett.ttf" ] && return
    mkdir -p "$fonts_dir"
    cp "$font" "$fonts_dir/.marlett.$$" && mv -f "$fonts_dir/.marlett.$$" "$fonts_dir/marlett.ttf"
    return
  done
}
[ -f "$ready" ] && { install_symbol_font; exit 0; }

mkdir -p "$root" "$HOME"
exec 9>"$root/.prefix-lock"
flock 9
[ -f "$ready" ] && exit 0

wine_tool wineboot -i >/dev/null 2>&1
# Each script's dialog font drawn by the first of its stand-ins that this
# system has (res/dialog_fonts.txt), not boxes.
fonts='HKCU\Software\Wine\Fonts\Replacements'
while IFS=';' read -r script face points stand_ins packages; do
  case "$script" in '#'* | '') continue ;; esac
  face="$(echo "$face" | sed 's/^ *//; s/ *$//')"
  IFS=',' read -ra candidates <<<"$stand_ins"
  for candidate in "${candidates[@]}"; do
    candidate="$(echo "$candidate" | sed 's/^ *//; s/ *$//')"
    if fc-list ":family=$candidate" family | grep -q .; then
      wine_tool reg add "$fonts" /v "$face" /d "$candidate" /f >/dev/null 2>&1
      break
    fi
  done
done <"$(dirname "$0")/../res/dialog_fonts.txt"
# Wine draws its own captions; without a window manager every close of a
# managed window would wait for one.
wine_tool reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1
# A program that crashes ends, rather than waiting in Wine's debugger.
wine_tool reg add 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\AeDebug' /v Debugger /d '' /f >/dev/null 2>&1
install_symbol_font
# The set-up starts some services itself (MountMgr, wineusb), and the service
# manager's first pass then starts them once more; under Wine 8 each such
# start waits out its 10 s limit. Meanwhile any program's first use of COM,
# which needs the RpcSs service, waits too, and gives up after 10 s. The
# set-up's session ends here: the next Wine program starts a new one, whose
# service manager starts each service once.
wineserver -k 2>/dev/null || true
wineserver -w || true
touch "$ready"
