#!/usr/bin/env bash
# The one way Tolvane's scripts, tests and benchmark get a virtual X display:
# an Xvfb on a display number nobody uses, and a window manager where wanted.
#
# As a command:
#   virtual_display.sh start SIZE [OPTION...]
#       prints, for a shell to source,
#         DISPLAY=:N
#         VIRTUAL_DISPLAY_PIDS="PID..."   what to stop, in the order to stop it
#   virtual_display.sh stop PID...
#       ends each process by its id, in the order given, and waits for it
# Sourced from bash:
#   virtual_display_start SIZE [OPTION...]
#       exports DISPLAY and sets the array virtual_display_pids
#   virtual_display_stop PID...
#
# SIZE is the screen's WIDTHxHEIGHTxDEPTH, e.g. 1024x768x24. Options:
#   --window-manager[=CONFIG]  openbox, with its configuration file CONFIG if
#                              given; the start returns once it manages
#   --log FILE                 the output of Xvfb and the window manager, shown
#                              on failure (else it is discarded)
#   --detach                   in a session of their own, so that they
#                              outlive the caller's process group (not from a
#                              shell with job control)
#
# Xvfb picks a free display number itself and writes it to a descriptor
# (-displayfd), so displays started side by side never race for one. It
# never resets: by default it does whenever its last client leaves, and drops
# a client still connecting at that moment, so a program or window manager
# started while a probe disconnects would fail to open the display. It takes
# no TCP connections. Every wait has a bound; on a failure the start ends
# what it started, unsets DISPLAY and returns non-zero. The processes hold
# none of the caller's standard streams open, or a caller reading the
# command's output would wait for them to end.

# Polls "$@" every 0.1 s for up to $1 seconds.
virtual_display_wait() {
  local tries=$(($1 * 10)) i
  shift
  for ((i = 0; i < tries; i++)); do
    "$@" && return 0
    sleep 0.1
  done
  return 1
}

# A process that has ended but is not reaped yet counts as gone.
virtual_display_alive() {
  local stat
  read -r stat 2>/dev/null <"/proc/$1/stat" || return 1
  stat=${stat##*) }
  [ "${stat%% *}" != Z ]
}
virtual_display_gone() { ! virtual_display_alive "$1"; }

virtual_display_answers() { xprop -root -len 0 _NET_SUPPORTING_WM_CHECK >/dev/null 2>&1; }
virtual_display_managed() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }
virtual_display_number_or_gone() { grep -q '^[0-9][0-9]*$' "$1" || virtual_display_gone "$2"; }
virtual_display_wm_up_or_gone() { virtual_display_managed || virtual_display_gone "$1"; }

# Each process in turn, so that none sees the ones after it go first: a
# SIGTERM, then up to 5 s, looking every 20 ms, before a SIGKILL.
virtual_display_stop() {
  local pid i
  for pid in "$@"; do
    [ -n "$pid" ] || continue
    kill "$pid" 2>/dev/null || continue
    for ((i = 0; i < 250; i++)); do
      virtual_display_gone "$pid" && break
      sleep 0.02
    done
    virtual_display_gone "$pid" || kill -KILL "$pid" 2>/dev/null || true
    # Reaps it when it is this shell's child; returns at once otherwise.
    wait "$pid" 2>/dev/null || true
  done
}

virtual_display_start() {
  local size=${1:-} wm=false wm_config= log=/dev/null detach=() scratch number_file number xvfb wm_pid
  if ! [[ $size =~ ^[0-9]+x[0-9]+x[0-9]+$ ]]; then
    echo "virtual_display: the screen size WIDTHxHEIGHTxDEPTH comes first, not '$size'" >&2
    return 2
  fi
  shift
  while [ $# -gt 0 ]; do
    case $1 in
      --window-manager) wm=true ;;
      --window-manager=*) wm=true wm_config=${1#*=} ;;
      --log) log=${2:?--log needs a file}; shift ;;
      # Under job control a background job leads a process group of its
      # own, and setsid would fork: $! would not be the server.
      --detach)
        [[ $- != *m* ]] || { echo "virtual_display: --detach needs a shell without job control" >&2; return 2; }
        detach=(setsid) ;;
      *) echo "virtual_display: unknown option '$1'" >&2; return 2 ;;
    esac
    shift
  done
  [ "$log" = /dev/null ] || : >"$log"
  scratch=$(mktemp -d) || return 1
  number_file="$scratch/display"
  : >"$number_file"
  "${detach[@]}" Xvfb -displayfd 3 -screen 0 "$size" -nolisten tcp -noreset \
    3>"$number_file" </dev/null >>"$log" 2>&1 &
  xvfb=$!
  virtual_display_wait 10 virtual_display_number_or_gone "$number_file" "$xvfb" || true
  number=$(head -n1 "$number_file")
  rm -rf "$scratch"
  if ! [[ $number =~ ^[0-9]+$ ]]; then
    echo "virtual_display: Xvfb did not start" >&2
    virtual_display_fail "$log" "$xvfb"
    return 1
  fi
  export DISPLAY=":$number"
  if ! virtual_display_wait 10 virtual_display_answers; then
    echo "virtual_display: Xvfb on $DISPLAY did not take clients" >&2
    virtual_display_fail "$log" "$xvfb"
    return 1
  fi
  virtual_display_pids=("$xvfb")
  $wm || return 0
  # If the window manager cannot start, it ends at once: no need to wait it out.
  "${detach[@]}" openbox --sm-disable ${wm_config:+--config-file "$wm_config"} </dev/null >>"$log" 2>&1 &
  wm_pid=$!
  virtual_display_wait 10 virtual_display_wm_up_or_gone "$wm_pid" || true
  if ! virtual_display_managed; then
    echo "virtual_display: openbox did not start managing on $DISPLAY" >&2
    virtual_display_fail "$log" "$wm_pid" "$xvfb"
    return 1
  fi
  virtual_display_pids=("$wm_pid" "$xvfb")
}

# Shows the log and ends the processes given.
virtual_display_fail() {
  local log=$1
  shift
  [ "$log" = /dev/null ] || sed 's/^/  /' "$log" >&2
  virtual_display_stop "$@"
  unset DISPLAY
}

if [ "${BASH_SOURCE[0]}" = "$0" ]; then
  set -euo pipefail
  case "${1:-}" in
    start)
      shift
      virtual_display_start "$@" || exit
      printf 'DISPLAY=%s\nVIRTUAL_DISPLAY_PIDS="%s"\n' "$DISPLAY" "${virtual_display_pids[*]}"
      ;;
    stop)
      shift
      virtual_display_stop "$@"
      ;;
    *)
      echo "usage: $0 start WIDTHxHEIGHTxDEPTH [--window-manager[=CONFIG]] [--log FILE] [--detach]" >&2
      echo "       $0 stop PID..." >&2
      exit 2
      ;;
  esac
fi
