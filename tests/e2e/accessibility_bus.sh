# The desktop's accessibility bus for one test, on top of lib.sh: a private
# D-Bus session, the AT-SPI bus launcher on it (which starts the bus that
# programs and screen readers meet on, and its registry), and the client
# a screen reader uses to read a program's windows (a11y_client.py). Nothing
# is shared with the desktop the test runs on. On exit every process the
# session started is stopped by its id, after the program and before X.

a11y_client="$(dirname "${BASH_SOURCE[0]}")/a11y_client.py"
session_bus_pid=
bus_launcher_pid=

# Every process below $1, deepest first.
descendants() {
  local child
  for child in $(ps -o pid= --ppid "$1" 2>/dev/null); do
    descendants "$child"
    echo "$child"
  done
}

a11y_cleanup() {
  [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null && wait "$app_pid" 2>/dev/null
  app_pid=
  local pid
  for pid in $bus_launcher_pid $session_bus_pid; do
    # Taken before the parent goes, while the children are still its own.
    local -a below
    readarray -t below < <(descendants "$pid")
    kill "${below[@]}" "$pid" 2>/dev/null
  done
  e2e_cleanup
}
trap a11y_cleanup EXIT

a11y_bus_answers() {
  dbus-send --session --dest=org.a11y.Bus --print-reply /org/a11y/bus org.a11y.Bus.GetAddress >/dev/null 2>&1
}

# After start_desktop: the session and the accessibility bus on it. The
# program started afterwards reports its windows there.
start_accessibility_bus() {
  local address_file="$e2e_tmp/session_bus"
  : >"$address_file"
  # Settings kept in memory: nothing is written to the home folder.
  export GSETTINGS_BACKEND=memory
  dbus-daemon --session --nofork --print-address=3 3>"$address_file" >"$e2e_tmp/session_bus.log" 2>&1 &
  session_bus_pid=$!
  has_address() { grep -q '^unix:' "$address_file"; }
  wait_for 10 has_address || fail "the private D-Bus session did not start"
  export DBUS_SESSION_BUS_ADDRESS="$(head -1 "$address_file")"
  /usr/libexec/at-spi-bus-launcher --launch-immediately --a11y=1 >"$e2e_tmp/a11y_bus.log" 2>&1 &
  bus_launcher_pid=$!
  wait_for 10 a11y_bus_answers || fail "the accessibility bus did not start: $(cat "$e2e_tmp/a11y_bus.log")"
  # The toolkit reports to the bus whether or not a screen reader said it runs.
  export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
}

# The screen reader's client, Debian's Python with Debian's bindings (not
# another Python earlier on PATH); -B: nothing written into the sources.
a11y() { /usr/bin/python3 -B "$a11y_client" "$1" "$app_pid" "${@:2}"; }
