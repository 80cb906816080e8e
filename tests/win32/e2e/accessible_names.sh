#!/bin/bash
# The names a screen reader gets for Tolvane.exe's main window under Wine.
# The program names each list and the edit box after the text over it
# through the system's property service (IAccPropServices::SetHwndPropStr).
# Wine 8's service keeps nothing (it answers E_NOTIMPL and notes the call in
# its "oleacc" trace channel), and its AccessibleObjectFromWindow gives
# another process no object for these controls, so no name can be read back
# here. What is checked is that each call reaches the system with the right
# control, the name property and the right text, as Wine's trace of the
# call shows them. What a reader in another process gets (win_probe acc) is
# left in accessible_names.txt for the record.
# The names are the program's texts in the language it is started in.
# Usage: accessible_names.sh <Tolvane.exe> <win_probe.exe> <artifact folder> [ja|en]
source "$(dirname "$0")/tolvane_win_user.sh"
use_language "${4:-ja}"
case ${4:-ja} in
  ja) files_name=変換ファイル extension_name=拡張子 custom_name=指定 ;;
  en) files_name="Files to convert" extension_name=Extension custom_name=Custom ;;
esac

start_wine_desktop
log="$artifacts/oleacc_trace.log"
WINEDEBUG=fixme+oleacc "${wine_command[@]}" "$program" 2>"$log" &
app_pid=$!
await main "$MAIN"

# The name property's identifier, and a text as Wine's trace writes it.
name_property="{608d3df8-8128-4aa7-a428-f55e49267291}"
traced() {
  local text=$1 i out=""
  local c
  # Printable ASCII as it is, every other character as its code in hex.
  for ((i = 0; i < ${#text}; i++)); do
    c=${text:i:1}
    if [[ $c == [[:print:]] && $c != [\\\"] && $(printf '%d' "'$c") -lt 128 ]]; then out+=$c; else out+=$(printf '\\%x' "'$c"); fi
  done
  echo "L\"$out\""
}
named_as() {
  local id=$1 text=$2 handle
  handle=$(probe handle "$MAIN" "$id") || fail "no control $id"
  grep -a 'SetHwndPropStr' "$log" | grep -F "$name_property" | grep -F "$(traced "$text")" |
    grep -qiE "\(0*${handle} " || fail "control $id was not given the name $text: $(grep -a SetHwndPropStr "$log")"
}
named_as $FILE_LIST "$files_name"
named_as $PRESETS "$extension_name"
named_as $EXT_EDIT "$custom_name"
# Only those three: the buttons are read by their own texts.
[ "$(grep -ac SetHwndPropStr "$log")" = 3 ] || fail "other names were set: $(grep -a SetHwndPropStr "$log")"

for id in $FILE_LIST $PRESETS $SELECT $CONVERT $REMOVE $EXIT $REMOVE_ALL $EXT_EDIT; do
  echo "$id $(probe acc "$MAIN" "$id" 2>&1 | tr '\n' ' ')"
done >"$artifacts/accessible_names.txt"
press Escape
expect_ended Escape
echo PASS
