#!/usr/bin/env bash
# Tolvane.exe is linked statically: every DLL it imports is the system's
# (or the C runtime's), so nothing has to be shipped beside it.
#   imports_test.sh OBJDUMP PROGRAM
set -euo pipefail
objdump="$1"
program="$2"
# comdlg32, shell32 and ole32 are loaded when a dialog, a drop or help first
# needs them, so that the start costs no more than a plain dialog's.
allowed='^(kernel32|user32|gdi32|comctl32|advapi32|msvcrt|api-ms-win-crt-[a-z0-9-]+)\.dll$'
imports="$("$objdump" -p "$program" | sed -n 's/^[[:space:]]*DLL Name: //p')"
[ -n "$imports" ] || { echo "no import table read from $program" >&2; exit 1; }
status=0
while read -r dll; do
  if ! echo "$dll" | tr 'A-Z' 'a-z' | grep -Eq "$allowed"; then
    echo "not a system library: $dll" >&2
    status=1
  fi
done <<<"$imports"
echo "imports: $(echo $imports)"
exit $status
