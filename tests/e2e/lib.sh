# The harness every end-to-end test sources: a private X server with a window
# manager on it, bounded waits, and windows, focus, keys, clicks and
# screenshots as a user at that desktop has them. Nothing here knows Tolvane.
#
# A test sets `artifacts` (where screenshots go) before calling start_desktop,
# and may set `app_pid` to the program it started; the exit trap ends both
# and removes `e2e_tmp`. It also has what end-to-end tests share beyond the
# screen: sources and older files made, folders listed, contents compared,
# the program's exit status, the walk through the tab stops.
set -u
export LC_ALL=C.UTF-8

source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/virtual_display.sh"

virtual_display_pids=()
app_pid=
e2e_tmp=

e2e_cleanup() {
  # The program first: it must not see its display vanish while it still runs.
  virtual_display_stop "$app_pid" "${virtual_display_pids[@]}"
  wait 2>/dev/null
  [ -n "$e2e_tmp" ] && rm -rf "$e2e_tmp"
}
trap e2e_cleanup EXIT

fail() {
  echo "FAIL: $*" >&2
  local i
  for ((i = 1; i < ${#FUNCNAME[@]}; i++)); do
    echo "  in ${FUNCNAME[i]} at $(basename "${BASH_SOURCE[i]}"):${BASH_LINENO[i - 1]}" >&2
  done
  [ -n "${DISPLAY:-}" ] && [ -n "${artifacts:-}" ] &&
    import -window root "$artifacts/$(basename "$0" .sh)_failure.png" 2>/dev/null
  exit 1
}

# Polls "$@" every 0.1 s for up to $1 seconds.
wait_for() { virtual_display_wait "$@"; }

# A scratch folder for the test, removed on exit; also the home of the
# program and the window manager, so nothing they remember leaks out.
make_scratch() {
  e2e_tmp=$(mktemp -d)
  mkdir "$e2e_tmp/home"
  export HOME="$e2e_tmp/home" XDG_CONFIG_HOME="$e2e_tmp/home/.config" XDG_CACHE_HOME="$e2e_tmp/home/.cache"
  # The trash the program puts replaced files in is this one too.
  export XDG_DATA_HOME="$e2e_tmp/home/.local/share"
  export XDG_RUNTIME_DIR="$e2e_tmp/home/run"
  mkdir -m 700 "$XDG_RUNTIME_DIR"
}

# A private display of its own (scripts/virtual_display.sh), so tests
# running side by side never share one.
start_screen() {
  [ -n "$e2e_tmp" ] || make_scratch
  rm -f "$artifacts"/*.png
  virtual_display_start 1024x768x24 "$@" || fail "no virtual display"
}

# With a window manager, so windows get captions, icons and the focus as on
# a desktop.
start_desktop() {
  start_screen --window-manager="$(dirname "${BASH_SOURCE[0]}")/openbox_rc.xml" --log "$e2e_tmp/display.log"
}

# Menus and completion lists are override-redirect windows and carry the
# application's name as their title; a user does not count them as windows.
is_popup() { xwininfo -id "$1" 2>/dev/null | grep -q 'Override Redirect State: yes'; }
visible_windows() {
  local id
  for id in $(xdotool search --onlyvisible --name "$1" 2>/dev/null); do
    is_popup "$id" || echo "$id"
  done
}
# A popup of the program with class $1 is up, e.g. a menu or a completion list.
has_popup() {
  local id
  for id in $(xdotool search --onlyvisible --class "$1" 2>/dev/null); do
    is_popup "$id" && return 0
  done
  return 1
}
visible_window() { visible_windows "$1" | head -1; }
has_window() { [ -n "$(visible_window "$1")" ]; }
no_window() { ! has_window "$1"; }

# A visible window titled by pattern $1 other than the window $2: a box can
# carry the same caption as its owner.
other_window() { visible_windows "$1" | grep -vx "$2" | head -1; }
has_other_window() { [ -n "$(other_window "$1" "$2")" ]; }

focused() { [ "$(xdotool getwindowfocus 2>/dev/null)" = "$1" ]; }

# Waits for a window titled $2 (other than $3, if given) to map and take the
# focus, and stores its id in the variable named $1.
await_window() {
  local -n into=$1
  local title=$2 except=${3:-none}
  wait_for 15 has_other_window "$title" "$except" || fail "no window '$title' appeared"
  into=$(other_window "$title" "$except")
  wait_for 5 focused "$into" || fail "window '$title' did not take the focus"
}

# Keys go in as from a keyboard (XTEST) to the window with the focus: a key
# sent to a named window arrives in a form Qt may hand on once more after
# the window has gone.
press() { xdotool key --clearmodifiers "$@"; }
type_text() { xdotool type --clearmodifiers --delay 20 "$1"; }

# Gives each non-ASCII character of $1 a key of its own before the program
# starts. Otherwise xdotool binds a spare key for each such character and
# unbinds it at once, and the program may look the key up after the unbind
# and get nothing.
keys_for_text() {
  local text=$1 i ch spare
  spare=($(xmodmap -pke | awk 'NF == 3 && $2 > 200 {print $2}'))
  for ((i = 0; i < ${#text}; i++)); do
    ch=${text:i:1}
    [[ $ch == [[:ascii:]] ]] && continue
    [ ${#spare[@]} -gt 0 ] || fail "no spare key left for $ch"
    local sym
    sym=$(printf 'U%04X' "'$ch")
    xmodmap -e "keycode ${spare[0]} = $sym $sym" || fail "could not bind $ch"
    spare=("${spare[@]:1}")
  done
}

click_in() {
  xdotool mousemove --window "$1" "$2" "$3" click 1
}

# Window geometry into WIDTH, HEIGHT, X, Y.
read_geometry() { eval "$(xdotool getwindowgeometry --shell "$1")"; }

# A screenshot once the screen has stopped changing, so it shows the
# windows painted, not half way. A blinking caret never lets it stop, and
# on a busy machine two pictures may always straddle a blink: after the
# bounded wait the newest picture stands.
screenshot() {
  local name=$1 previous="$e2e_tmp/shot_a.rgb" current="$e2e_tmp/shot_b.rgb" i
  import -window root -depth 8 "rgb:$current" 2>/dev/null
  for ((i = 0; i < 30; i++)); do
    mv "$current" "$previous"
    sleep 0.1
    import -window root -depth 8 "rgb:$current" 2>/dev/null
    cmp -s "$previous" "$current" && break
  done
  convert -size 1024x768 -depth 8 "rgb:$current" "$artifacts/$name.png" || fail "no screenshot $name"
}

# The folder $1 holds exactly the files named after it, nothing else.
holds_exactly() {
  local folder=$1 listing
  shift
  listing=$(cd "$folder" && find . -mindepth 1 -printf '%P\n' | sort)
  [ "$listing" = "$(printf '%s\n' "$@" | sort)" ] || fail "$folder holds: $(echo $listing)"
}
same_bytes() { cmp -s "$1" "$2" || fail "$2 differs from $1"; }

# Every file under $1 but the home folder, with its sha256.
tree_state() { (cd "$1" && find . -type f ! -path './home/*' -print0 | sort -z | xargs -0 -r sha256sum); }

# Source files with random contents in a fresh folder $src: one for each
# pair NAME SIZE given, else two, one with a Japanese name. $dest is where
# the copies go.
make_sources() {
  src="$e2e_tmp/src"
  dest="$e2e_tmp/dest"
  mkdir "$src" "$dest"
  [ $# -gt 0 ] || set -- 報告書.txt 3000 b.data.txt 2000
  while [ $# -gt 0 ]; do
    head -c "$2" /dev/urandom >"$src/$1"
    shift 2
  done
  sources_before=$(tree_state "$src")
}
sources_unchanged() { [ "$(tree_state "$src")" = "$sources_before" ] || fail "a source file changed"; }
# The folder $1 holds exactly the copies of the two default sources under
# the extension $2, byte for byte.
holds_copies_of_sources() {
  holds_exactly "$1" "報告書$2" "b$2"
  same_bytes "$src/報告書.txt" "$1/報告書$2"
  same_bytes "$src/b.data.txt" "$1/b$2"
}

# Older files with random contents in $dest under the names given, for the
# copies to meet there; each is also kept as $e2e_tmp/NAME.before.
older_files() {
  local name size=500
  for name in "$@"; do
    head -c "$size" /dev/urandom >"$dest/$name"
    cp "$dest/$name" "$e2e_tmp/$name.before"
    size=$((size + 200))
  done
}

# A stand-in for the desktop's opener (xdg-open), which writes what it is
# given into the file $1, a line each; prints the folder to put first on
# PATH.
stand_in_opener() {
  mkdir -p "$e2e_tmp/bin"
  cat >"$e2e_tmp/bin/xdg-open" <<RECORD
#!/bin/sh
printf '%s\n' "\$@" >>"$1"
RECORD
  chmod +x "$e2e_tmp/bin/xdg-open"
  echo "$e2e_tmp/bin"
}

# The program (app_pid) ends by itself on $2 within ${3:-10} seconds, with
# status 0; $1 names it in a failure.
expect_exited() {
  local name=$1 cause=$2 status
  exited() { ! kill -0 "$app_pid" 2>/dev/null; }
  wait_for "${3:-10}" exited || fail "$name did not end on $cause"
  wait "$app_pid"
  status=$?
  app_pid=
  [ "$status" -eq 0 ] || fail "$name ended with $status on $cause"
}

# Steps the focus by key through the tab stops in the test's array
# tab_order: $2 stops on from the one at index $1 (negative: back, with
# Shift+Tab), then checks with the test's focus_is that it is on the stop
# reached.
tab_from() {
  local from=$1 steps=$2 key=Tab i n=${#tab_order[@]}
  [ "$steps" -lt 0 ] && key=shift+Tab
  for ((i = 0; i < ${steps#-}; i++)); do press "$key"; done
  focus_is "${tab_order[((from + steps) % n + n) % n]}"
}
# From the first tab stop once round forwards and once back, a step at a time.
tab_round_trip() {
  local i
  for ((i = 0; i < ${#tab_order[@]}; i++)); do tab_from "$i" 1; done
  for ((i = 0; i < ${#tab_order[@]}; i++)); do tab_from $((-i)) -1; done
}

# A path as a file URL holds it: every byte but letters, digits and "/-._~"
# percent-encoded.
url_path() {
  local LC_ALL=C path=$1 out= c i
  for ((i = 0; i < ${#path}; i++)); do
    c=${path:i:1}
    case $c in
      [A-Za-z0-9/._~-]) out+=$c ;;
      *) printf -v c '%%%02X' "'$c"; out+=$c ;;
    esac
  done
  echo "$out"
}
