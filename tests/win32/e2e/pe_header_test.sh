#!/usr/bin/env bash
# What Tolvane.exe's PE header and symbols say of how it was built, read
# from the build's program and from the stripped one the zip ships:
#  - ASLR with a 64-bit address space and DEP (DYNAMIC_BASE,
#    HIGH_ENTROPY_VA, NX_COMPAT);
#  - the stack protector: its guard and its failure handler are linked in;
#  - the header's time stamp is the build's time (SOURCE_DATE_EPOCH), not
#    the clock's, in both.
#   pe_header_test.sh OBJDUMP NM PROGRAM ZIP EPOCH
set -uo pipefail
objdump="$1"
nm="$2"
program="$3"
zip="$4"
epoch="$5"
source "$(dirname "$0")/../../packaging/checks.sh"

shipped="$scratch/Tolvane.exe"
unzip -p "$zip" "$(basename "$zip" .zip)/Tolvane.exe" >"$shipped" || fail "no Tolvane.exe in $zip"
expected_time="$(LC_ALL=C TZ=UTC date -d "@$epoch" '+%a %b %e %H:%M:%S %Y')"
for exe in "$program" "$shipped"; do
  header="$(LC_ALL=C TZ=UTC "$objdump" -p "$exe")" || { fail "objdump cannot read $exe"; continue; }
  characteristics="$(sed -n '/^DllCharacteristics/,/^[A-Z]/p' <<<"$header")"
  for flag in DYNAMIC_BASE HIGH_ENTROPY_VA NX_COMPAT; do
    grep -qw "$flag" <<<"$characteristics" || fail "$exe lacks $flag: $characteristics"
  done
  stamp="$(sed -n 's/^Time\/Date[[:space:]]*//p' <<<"$header")"
  [ "$stamp" = "$expected_time" ] || fail "$exe is stamped '$stamp', not the build's time '$expected_time'"
done

symbols="$("$nm" "$program")" || fail "nm cannot read $program"
for symbol in __stack_chk_fail __stack_chk_guard; do
  grep -qE "[[:space:]]$symbol\$" <<<"$symbols" || fail "$program has no $symbol: built without the stack protector"
done
finish "PE header: DYNAMIC_BASE HIGH_ENTROPY_VA NX_COMPAT, stack protector, stamped $expected_time"
