#!/usr/bin/env bash
# An X server of two screens: SDL puts every window on the first, so the second is not
# offered as an adapter, and the game fills the first screen. A d3d.ini naming the second
# screen's adapter gets the device's failure box rather than a window on the wrong screen.
#
#   two_screens_test.sh ZANDORCONFIG ZANDOR
source "$(dirname "$0")/desktop_lib.sh"
tool=$1 game=$2
desktop_server -screen 0 1280x1024x24 -screen 1 1024x768x24
source "$(dirname "$0")/../config_e2e/config_lib.sh"
desktop_helpers_loaded

config_start "$tool"
# The first adapter, then Down: with a second adapter in the list, it would be chosen.
config_click 17 20 267 8
config_keys Down
config_click_save
e2e_wait_exit 10
read -r -a saved <<<"$(config_saved_values)"
[[ ${saved[0]} == 0 ]] || e2e_fail "a second adapter was offered and saved: d3d.ini holds ${saved[*]}"
[[ ${saved[1]}x${saved[2]} == 1280x1024 ]] ||
  e2e_fail "the dialog opened on ${saved[1]}x${saved[2]}, not the first screen's 1280x1024"

e2e_start_game "$game"
geometry=$(xwininfo -id "$game_window" | awk '/Absolute upper-left X/ { x = $4 } /Absolute upper-left Y/ { y = $4 }
  /Width:/ { w = $2 } /Height:/ { h = $2 } END { print w "x" h "+" x "+" y }')
[[ $geometry == 1280x1024+0+0 ]] || e2e_fail "the game's window is at $geometry, not over the first screen"
xwininfo -display ":$desktop_display.1" -root -children | grep -q '"Tidra Zandor"' &&
  e2e_fail "the game has a window on the second screen"
e2e_quit_with_escape
e2e_note "two screens: one adapter offered, the game fills the first screen ($geometry)"

e2e_settings 1=1
e2e_expect_box "$game" "Fatal Error!" "Create D3D Device Failed."
e2e_note "two screens: the second screen's adapter is refused with the device's box"
