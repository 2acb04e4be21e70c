#!/usr/bin/env bash
# Focus lost and given back, again and again, while playing: another window takes the
# keyboard, then the game gets it back. Every time the game must come back paused and draw
# again (the paused sign shows), P must resume play, and its memory must not grow; at the end
# the mouse still launches the ball.
#
#   focus_test.sh ZANDOR CYCLES
source "$(dirname "$0")/lib.sh"
zandor=$1
cycles=$2
e2e_workdir "$(dirname "$zandor")"
e2e_settings
# The heap in its ordinary 4 KiB pages: in 2 MiB pages resident size climbs a page at a time as
# the driver's blocks move about its reserve, by more than the margin below, with nothing kept.
export ZANDOR_LARGE_PAGES=0
e2e_start_game "$zandor"
e2e_press space
e2e_wait_state playing 10

# The other window: a plain X client that takes the focus when it is given it.
xmessage -geometry 200x60+20+20 "another program" &
helper_pids+=($!)
other=$(for _ in $(seq 50); do
  e2e_find_windows xmessage | head -1
  sleep 0.1
done | head -1)
[[ -n $other ]] || e2e_fail "the other window did not appear"

rss=()
for cycle in $(seq "$cycles"); do
  e2e_context="focus loss $cycle"
  xdotool windowfocus --sync "$other"
  sleep 0.3
  xdotool windowfocus --sync "$game_window"
  e2e_wait_state paused 10
  e2e_press p
  e2e_wait_state playing 10
  rss+=("$(e2e_rss_kb)")
done
e2e_context=

# Memory: over the second half of the run, the median resident size of the last ten cycles
# stays within a margin of the median of the ten up to the middle. The first losses take some
# 17 MB once (the driver and the allocator), over cycles 3 to 7 on a quiet machine and as late
# as 17 on a loaded one, and then it stays flat; after that, resident size moves by a megabyte
# or two from cycle to cycle. A reset that kept a frame's buffers (1.2 MB at 640 x 480) or a
# texture set (5 MB) would pass the margin within a few of the 25 cycles between the two.
median() { printf '%s\n' "$@" | sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
settle=$((cycles >= 30 ? cycles / 2 - 9 : 1))
window=$((cycles >= 30 ? 10 : 1))
early=$(median "${rss[@]:$((settle - 1)):$window}")
late=$(median "${rss[@]: -$window}")
margin_kb=8192
((late - early < margin_kb)) ||
  e2e_fail "resident memory grew from ${early} kB (median of cycles ${settle} to $((settle + window - 1))) to ${late} kB (median of the last ${window}): more than ${margin_kb} kB; all: ${rss[*]}"
# The mouse is back as well: the left button launches the ball off the bat. The water ripples
# in every state and changes the whole picture nearly as much as the flying ball does, so the
# ball itself is looked for: the red spot in the lower part of a picture taken while paused
# (ball, bat and camera stand still), which the launched ball has left. Nothing else there is
# red: the pool is blue and cyan, the bat blue, white and gold.
red_in() {  # bounding box within screen rectangle $2 of screenshot $1's red pixels, and their number
  convert "$1" -crop "$2" +repage -separate "(" -clone 0 -threshold 70% ")" "(" -clone 1 -threshold 45% -negate ")" \
    -delete 0-2 -evaluate-sequence multiply -format '%@ %[fx:round(mean * w * h)]' info: 2>/dev/null
}
lower=$(e2e_region 0 $((E2E_HEIGHT * 55 / 100)) "$E2E_WIDTH" $((E2E_HEIGHT * 30 / 100)))
e2e_press p
e2e_wait_state paused 10
e2e_shot still.ppm
read -r box still_pixels <<<"$(red_in still.ppm "$lower")"
# The box grown by a quarter of the ball each way, in screen coordinates.
ball=$(awk -v box="$box" -v area="$lower" 'BEGIN {
  split(box, b, /[x+]/); split(area, a, /[x+]/); m = int((b[1] > b[2] ? b[1] : b[2]) / 4) + 2
  printf "%dx%d+%d+%d\n", b[1] + 2 * m, b[2] + 2 * m, a[3] + b[3] - m, a[4] + b[4] - m }')
((still_pixels >= 40)) && [[ $box =~ ^([0-9]+)x([0-9]+) ]] &&
  ((BASH_REMATCH[1] <= E2E_WIDTH / 10 && BASH_REMATCH[2] <= E2E_HEIGHT / 10)) ||
  e2e_fail "no ball on the bat in the paused picture: $still_pixels red pixels in $box of $lower"
e2e_press p
e2e_wait_state playing 10
e2e_click
e2e_shot flight.ppm
read -r _ flight_pixels <<<"$(red_in flight.ppm "$ball")"
((flight_pixels * 4 < still_pixels)) ||
  e2e_fail "after the focus losses the left button did not launch the ball: $flight_pixels of its $still_pixels red pixels are still on the bat ($ball)"

e2e_quit_with_escape
[[ $exit_code -eq 0 ]] || e2e_fail "expected exit code 0 after Escape, got $exit_code; stderr: $(cat stderr.txt)"
e2e_note "$cycles focus losses: paused and drawn again each time, resumed with P; resident memory" \
  "${rss[0]} kB after the first, median ${early} kB early and ${late} kB late; all: ${rss[*]};" \
  "the ball's $still_pixels red pixels on the bat at $ball, $flight_pixels there once launched"
