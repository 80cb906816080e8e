#!/usr/bin/env bash
# Runs a program of a Windows build folder under Wine:
#   wine_run.sh BUILD PROGRAM [ARGUMENTS...]
# The prefix and the home Wine sees lie inside the build folder, so nothing
# is written into a real home. Inside a test session
# (tests/win32/wine_session.sh) the program uses that session's display and
# its persistent wine server.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/wine_command.sh"
build="$(cd "$1" && pwd)"
shift
bash "$here/wine_prefix.sh" "$build"
wine_environment "$build/wine"
if [ -f "$build/wine/session.env" ]; then
  # shellcheck source=/dev/null
  . "$build/wine/session.env"
  export DISPLAY
fi
exec "${wine_command[@]}" "$@"
