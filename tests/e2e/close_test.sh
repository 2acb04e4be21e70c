#!/usr/bin/env bash
# Closing the game window from outside ends the game: Alt+F4 in play, with no window manager
# to take the key first, closes the window, and the process ends with code 0 instead of
# running on without a window.
#
#   close_test.sh ZANDOR
source "$(dirname "$0")/lib.sh"
zandor=$1
e2e_workdir "$(dirname "$zandor")"
e2e_settings
e2e_start_game "$zandor"

e2e_press space
e2e_wait_state playing 5
xdotool keydown alt
xdotool key F4
xdotool keyup alt
closed=$(date +%s%N)
e2e_wait_exit 10
ms=$((($(date +%s%N) - closed) / 1000000))
[[ $exit_code -eq 0 ]] || e2e_fail "expected exit code 0 after Alt+F4, got $exit_code; stderr: $(cat stderr.txt)"
e2e_note "Alt+F4 in play closed the window and the game ended ${ms} ms later (exit 0)"
