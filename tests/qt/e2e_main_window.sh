#!/bin/bash
# Starts the real Tolvane on a virtual X server, checks that its main window
# maps at a plausible size, photographs it and its about box, and closes it
# with Escape. Usage: e2e_main_window.sh <Tolvane> <artifact folder>
source "$(dirname "$0")/../e2e/tolvane_user.sh"

start_desktop
start_tolvane
echo "main window ${WIDTH}x${HEIGHT} at ${X},${Y}"
[ "$WIDTH" -ge 300 ] && [ "$WIDTH" -le 1000 ] && [ "$HEIGHT" -ge 150 ] && [ "$HEIGHT" -le 600 ] &&
  [ "$WIDTH" -gt "$HEIGHT" ] || fail "implausible main window size ${WIDTH}x${HEIGHT}"
screenshot tolvane_main_window

# The about box through the dialog's own system menu.
press alt+space
wait_for 5 has_popup Tolvane || fail "the system menu did not open"
press a
await_window about 'ﾊﾞｰｼﾞｮﾝ情報'
screenshot tolvane_about_box
press Escape
wait_for 10 no_window 'ﾊﾞｰｼﾞｮﾝ情報' || fail "the about box did not close on Escape"

wait_for 5 focused "$main" || fail "the focus did not return to the main window"
press Escape
expect_exited Tolvane Escape 5
echo "PASS"
