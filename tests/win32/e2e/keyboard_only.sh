#!/bin/bash
# Tolvane.exe under Wine with the keyboard alone, the focus checked after
# every step (win_probe focus asks the system which control has it):
#  - the focus starts on the file list; Tab and Shift+Tab go round the
#    controls in the template's order;
#  - two files added through ファイル選択 with Space, their paths typed;
#  - ".doc" chosen with the arrow keys; 変換して保存 with Enter; the folder
#    chooser confirmed with Enter; the overwrite questions for the older
#    files there answered with "n" and "y"; the completion box with Enter;
#  - Alt+Space opens the menu with the about box, which Enter closes;
#  - 終了 with Space ends the program;
#  - after every box and dialog the focus is back on the control it left;
#    after the completion box the program itself gives it back, as Wine's
#    trace of its SetFocus calls shows: Wine's dialog manager gives it back
#    by itself too, which Windows does not do once a box's owner has been
#    disabled, so the focus alone proves nothing there.
# The copies are checked on disk. No mouse anywhere; win_probe only points
# the folder chooser's tree at the folder, which takes no typed path under
# Wine.
# Usage: keyboard_only.sh <Tolvane.exe> <win_probe.exe> <artifact folder>
source "$(dirname "$0")/tolvane_win_user.sh"

tab_order=($FILE_LIST $PRESETS $SELECT $CONVERT $REMOVE $EXIT $REMOVE_ALL $EXT_EDIT)
focus_is() {
  local on
  # The windows shown, the one in the foreground marked, tell where the
  # focus went when it is not on the control.
  on=$(probe focus "$MAIN" "$1") || fail "the focus is on '$on', not on control $1; windows: $(probe windows)"
}

# Calls of SetFocus, traced by Wine (its relay channel, for that one
# function). A call is the program's own when it returns into the
# program's image: from its preferred base, where Wine loads it, on for its
# size (both read from its PE header). Calls from Wine's other libraries
# return into those, and its dialog manager's never leave user32, so they
# are not traced at all.
focus_trace="$artifacts/set_focus_trace.log"
pe_field() { od -An -t "u$2" -j "$1" -N "$2" "$program" | tr -d ' '; }
pe_header=$(pe_field 60 4)
image_start=$(pe_field $((pe_header + 48)) 8)
image_end=$((image_start + $(pe_field $((pe_header + 80)) 4)))
trace_length() { wc -l <"$focus_trace"; }
# The program gave the window $2 (a handle) the focus since the trace was
# $1 lines long.
gave_focus() {
  local line ret
  while read -r line; do
    [[ $line =~ Call\ user32\.SetFocus\(0*$2\)\ ret=([0-9a-fA-F]+) ]] || continue
    ret=$((16#${BASH_REMATCH[1]}))
    ((ret >= image_start && ret < image_end)) && return 0
  done < <(tail -n +$(($1 + 1)) "$focus_trace")
  return 1
}
focus_given_since() {
  local handle
  handle=$(probe handle "$MAIN" "$2") || fail "no control $2"
  wait_for 5 gave_focus "$1" "$handle" ||
    fail "the program did not give control $2 ($handle) the focus back itself; calls since:" \
      "$(tail -n +$(($1 + 1)) "$focus_trace" | grep -a 'Call user32.SetFocus(')"
}

# Adds the file $1 through the focused ファイル選択, its path typed.
add_file_by_keys() {
  local dialog
  press space
  await dialog "$OPEN_DIALOG"
  press ctrl+a
  type_text "$(windows_path "$1")"
  press Return
  await_gone "$dialog" "$OPEN_DIALOG"
  focus_is $SELECT
}
# 変換して保存 from the preset list: ".doc" by arrow keys, two tabs on, Enter;
# the folder $1 chosen and confirmed with Enter.
convert_by_keys() {
  local chooser
  press Home Down
  preset_is() { [ "$(probe selected "$MAIN" $PRESETS)" = 1 ]; }
  wait_for 5 preset_is || fail "the arrow keys chose no .doc"
  tab_from 1 2
  press Return
  await chooser "$CHOOSER"
  probe choose-folder "$CHOOSER" "$(windows_path "$1")" || fail "the chooser did not take $1"
  press Return
  await_gone "$chooser" "$CHOOSER"
}

start_wine_desktop
make_sources notes.data.txt 3000 plan.txt 2000
# Older files under both names: the question keeps one and replaces the other.
older_files notes.doc plan.doc

wine_tool reg add 'HKCU\Software\Wine\Debug' /v RelayInclude /d user32.SetFocus /f >/dev/null 2>&1 ||
  fail "the trace of SetFocus cannot be set up"
WINEDEBUG=-all,+relay "${wine_command[@]}" "$program" 2>"$focus_trace" &
app_pid=$!
await main "$MAIN"
focus_is $FILE_LIST
tab_round_trip

tab_from 0 2
add_file_by_keys "$src/notes.data.txt"
add_file_by_keys "$src/plan.txt"
tab_from 2 -1
convert_by_keys "$dest"
overwrite notes.doc n
overwrite plan.doc y
await box "$BOX"
before_box=$(trace_length)
completion plan
focus_is $CONVERT
focus_given_since "$before_box" $CONVERT
holds_exactly "$dest" notes.doc plan.doc
same_bytes "$e2e_tmp/notes.doc.before" "$dest/notes.doc"
same_bytes "$src/plan.txt" "$dest/plan.doc"
sources_unchanged
expect_list

# The about box from the system menu.
open_about_box about
press Return
await_gone "$about" "$ABOUT"
focus_is $CONVERT

# 終了, two stops on, with Space.
tab_from 3 2
press space
expect_ended 終了
echo PASS
