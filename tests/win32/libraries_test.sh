#!/usr/bin/env bash
# Tolvane.exe loads libraries from the system folder only:
#  - it limits the search to the system folder (SetDefaultDllDirectories)
#    as the first thing main does, and the program imports that call;
#  - of the program's own code, only the system-folder loader
#    (platform/win32/api/system_api.cpp) calls a LoadLibrary function, and
#    every call there names the system folder. Read from the compiled
#    objects, so a call reached through a macro or a second name counts too.
# (The C runtime's rand_s imports LoadLibraryW for advapi32, which the
# program imports itself and so has loaded before main.)
#   libraries_test.sh NM OBJDUMP PROGRAM SOURCE_ROOT "OBJECT;..." LIBRARY...
set -euo pipefail
nm="$1"
objdump="$2"
program="$3"
root="$4"
IFS=';' read -r -a objects <<<"$5"
shift 5
loader=system_api.cpp.obj
status=0
complain() { echo "$*" >&2; status=1; }

imports=$("$objdump" -p "$program")
grep -q '[[:space:]]SetDefaultDllDirectories$' <<<"$imports" ||
  complain "$program does not import SetDefaultDllDirectories"

first=$(sed -n '/^int main() {$/,/^}$/p' "$root/platform/win32/main_win32.cpp" | sed -e '1d' -e '/^ *\/\//d' | head -1)
[ "$first" = "  LimitLibrarySearchToSystemFolder();" ] ||
  complain "main does not start by limiting the library search; its first line is: $first"

calls=$("$nm" -A "${objects[@]}" "$@" 2>/dev/null |
  grep -E ' U __imp_(LoadLibrary|LoadPackagedLibrary|LdrLoadDll)' || true)
[ -n "$(grep -F "$loader:" <<<"$calls")" ] || complain "no LoadLibraryExW call read from the loader: are the objects right?"
while read -r line; do
  [ -n "$line" ] || continue
  object=${line%%: *}
  object=${object##*:}
  symbol=${line##* }
  if [ "$object" != "$loader" ] || [ "$symbol" != __imp_LoadLibraryExW ]; then
    complain "a library loaded outside the system-folder loader: $line"
  fi
done <<<"$calls"

while read -r call; do
  [[ $call == *LOAD_LIBRARY_SEARCH_SYSTEM32* ]] || complain "the loader loads without naming the system folder: $call"
done < <(grep -F 'LoadLibraryExW(' "$root/platform/win32/api/system_api.cpp")

[ $status -eq 0 ] && echo "libraries: system folder only"
exit $status
