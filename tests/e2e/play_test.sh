#!/usr/bin/env bash
# A short game as a player plays it, judged by screenshots: the title banner comes and goes
# with T, Space or the left button starts play, C switches between the four cameras, the
# launched ball moves, P pauses (the sign appears, everything but the water stands still) and
# resumes, R goes back to the title screen, and Escape ends the game with code 0. How long the
# ending took is only written down: on a loaded machine under the sanitizers it passes a second.
#
#   play_test.sh ZANDOR start-with-space|start-with-mouse
source "$(dirname "$0")/lib.sh"
zandor=$1
start=$2
e2e_workdir "$(dirname "$zandor")"
e2e_settings
e2e_start_game "$zandor"

whole() { e2e_rmse "$1" "$2" 0 0 "$E2E_WIDTH" "$E2E_HEIGHT"; }
# Asserts "$1 $2 $3" with awk's arithmetic (the figures are fractions); $4 says what it means.
expect() { awk -v a="$1" -v b="$3" "BEGIN { exit !(a $2 b) }" || e2e_fail "$4: expected $1 $2 $3"; }

# The title screen: the banner is up, T hides it and shows it again.
e2e_shot title.ppm
[[ $(e2e_screen_state title.ppm) == other ]] || e2e_fail "the title screen shows the HUD of play"
banner=$(e2e_banner_pixels title.ppm)
((banner > 5000)) || e2e_fail "expected the title banner on the title screen, got $banner gold pixels"
e2e_press t
e2e_shot no_banner.ppm
((${hidden:=$(e2e_banner_pixels no_banner.ppm)} < banner / 10)) ||
  e2e_fail "expected T to hide the banner, got $hidden gold pixels (shown: $banner)"
e2e_press t
e2e_shot banner_again.ppm
((${again:=$(e2e_banner_pixels banner_again.ppm)} > banner / 2)) ||
  e2e_fail "expected a second T to show the banner, got $again gold pixels (first: $banner)"

if [[ $start == start-with-space ]]; then
  e2e_press space
  e2e_wait_state playing 5
  # R held goes back to the title screen with a new game; Escape from there.
  e2e_press r
  e2e_shot after_r.ppm
  [[ $(e2e_screen_state after_r.ppm) == other && $(e2e_banner_pixels after_r.ppm) -gt $((banner / 2)) ]] ||
    e2e_fail "expected R to bring back the title screen with its banner"
  e2e_quit_with_escape
  ms=$quit_ms
  [[ $exit_code -eq 0 ]] || e2e_fail "expected exit code 0 after Escape, got $exit_code; stderr: $(cat stderr.txt)"
  e2e_note "start-with-space: banner toggled by T, Space started play, R brought back the title, the game ended ${ms} ms after Escape was let go (exit 0)"
  exit 0
fi

e2e_click
e2e_wait_state playing 5
((${in_play:=$(e2e_banner_pixels "$work/state.ppm")} < banner / 5)) ||
  e2e_fail "expected no banner in play, got $in_play gold pixels"

# The ball rests on the bat: only the water moves between two screenshots.
e2e_shot rest1.ppm
sleep 0.5
e2e_shot rest2.ppm
rest=$(whole rest1.ppm rest2.ppm)

# C: each press is another camera; the fourth is the first again.
e2e_press c
e2e_shot camera2.ppm
switched=$(whole rest2.ppm camera2.ppm)
expect "$switched" '>' "$(awk -v r="$rest" 'BEGIN { print 0.1 + 3 * r }')" "C changes the view (still: $rest)"
e2e_press c
e2e_shot camera3.ppm
e2e_press c
e2e_shot camera4.ppm
e2e_press c
e2e_shot camera1.ppm
for pair in "camera2 camera3" "camera3 camera4" "camera4 camera1"; do
  set -- $pair
  expect "$(whole "$1.ppm" "$2.ppm")" '>' "$(awk -v r="$rest" 'BEGIN { print 0.05 + 2 * r }')" "$1 to $2 changes the view"
done
back=$(whole rest2.ppm camera1.ppm)
expect "$back" '<' "$(awk -v s="$switched" 'BEGIN { print s / 3 }')" "the fourth C returns to the first camera (switch: $switched)"

# The second click launches the ball: the picture keeps changing as the camera follows it.
# Judged a second after the click and then each second up to eight, as a slow build (the
# sanitizers) may take the click late and draws few frames a second.
e2e_click
e2e_shot flight1.ppm
flight_bound=$(awk -v r="$rest" 'BEGIN { print 0.03 + 2 * r }')
for _ in 1 2 3 4 5 6 7 8; do
  sleep 1
  e2e_shot flight2.ppm
  flight=$(whole flight1.ppm flight2.ppm)
  awk -v f="$flight" -v b="$flight_bound" 'BEGIN { exit !(f > b) }' && break
done
expect "$flight" '>' "$flight_bound" "the launched ball moves the picture (still: $rest)"

# P pauses: the sign shows, the HUD of play goes, and the ball and camera stand still.
e2e_press p
e2e_wait_state paused 5
cp "$work/state.ppm" paused1.ppm
sleep 0.5
e2e_shot paused2.ppm
[[ $(e2e_screen_state paused2.ppm) == paused ]] || e2e_fail "the paused sign went away by itself"
still=$(whole paused1.ppm paused2.ppm)
expect "$still" '<' "$(awk -v f="$flight" 'BEGIN { print f / 2 }')" "nothing but the water moves while paused (in flight: $flight)"
e2e_press p
e2e_wait_state playing 5

e2e_quit_with_escape
ms=$quit_ms
[[ $exit_code -eq 0 ]] || e2e_fail "expected exit code 0 after Escape, got $exit_code; stderr: $(cat stderr.txt)"
[[ -z $(grep -E '^(Fatal Error!|Run-Time Error|Reset Error): ' stderr.txt || true) ]] ||
  e2e_fail "a box was shown: $(cat stderr.txt)"
e2e_note "start-with-mouse: banner toggled by T; click started play; C cycled four cameras" \
  "(view change $switched, back $back, still $rest); the ball moved ($flight); P paused" \
  "($still while paused) and resumed; the game ended ${ms} ms after Escape was let go (exit 0)"
