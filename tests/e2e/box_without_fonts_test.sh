#!/usr/bin/env bash
# The error box on an X server without the core fonts that the desktop's own box draws with
# (a bare Xvfb or X server with only the "fixed" font): the game shows the box as a dialog
# of its own instead, Return dismisses it, and the game ends.
#
#   box_without_fonts_test.sh ZANDOR
set -euo pipefail
zandor=$1
command -v Xvfb >/dev/null || { echo "SKIP: Xvfb is not installed"; exit 77; }
fixed=/usr/share/fonts/X11/misc/6x13-ISO8859-1.pcf.gz
[[ -f $fixed ]] || { echo "SKIP: no $fixed to give the server its one font"; exit 77; }

fonts=$(mktemp -d)
cp "$fixed" "$fonts/"
printf '1\n6x13-ISO8859-1.pcf.gz -misc-fixed-medium-r-semicondensed--13-120-75-75-c-60-iso8859-1\n' >"$fonts/fonts.dir"
printf 'fixed -misc-fixed-medium-r-semicondensed--13-120-75-75-c-60-iso8859-1\n' >"$fonts/fonts.alias"
exec {display_fd}<> <(:)
Xvfb -displayfd "$display_fd" -screen 0 1024x768x24 -fp "$fonts" -nolisten tcp -noreset >"$fonts/xvfb.log" 2>&1 &
server=$!
read -r -t 10 -u "$display_fd" number || { echo "FAIL: Xvfb did not start: $(cat "$fonts/xvfb.log")" >&2; exit 1; }
export DISPLAY=:$number
e2e_display_ready=1

source "$(dirname "$0")/lib.sh"
e2e_workdir "$(dirname "$zandor")"
trap 'e2e_cleanup; kill "$server" 2>/dev/null; rm -rf "$fonts"' EXIT

e2e_start "$zandor"
box=$(e2e_wait_window "Fatal Error!" 30)
grep -q "could not be shown" stderr.txt && e2e_fail "the box was not shown: $(cat stderr.txt)"
xdotool windowfocus --sync "$box"
e2e_press Return
e2e_wait_exit 10
((exit_code == 0)) || e2e_fail "the game ended with $exit_code after the box; stderr: $(cat stderr.txt)"
[[ $(e2e_window_count "Fatal Error!") -eq 0 ]] || e2e_fail "a box \"Fatal Error!\" is still shown"
e2e_note "no core fonts: the \"Fatal Error!\" box came up as the game's own dialog, Return dismissed it (exit $exit_code)"
