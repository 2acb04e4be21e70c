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
# The mouse is back as well: the left button launches the ball, and the picture follows it.
whole() { e2e_rmse "$1" "$2" 0 0 "$E2E_WIDTH" "$E2E_HEIGHT"; }
e2e_shot rest1.ppm
sleep 0.5
e2e_shot rest2.ppm
e2e_click
e2e_shot flight1.ppm
sleep 0.5
e2e_shot flight2.ppm
rest=$(whole rest1.ppm rest2.ppm)
flight=$(whole flight1.ppm flight2.ppm)
awk -v f="$flight" -v r="$rest" 'BEGIN { exit !(f > 0.03 + 2 * r) }' ||
  e2e_fail "after the focus losses the left button did not launch the ball: the picture changed by $flight in flight, $rest at rest"

e2e_quit_with_escape
[[ $exit_code -eq 0 ]] || e2e_fail "expected exit code 0 after Escape, got $exit_code; stderr: $(cat stderr.txt)"
e2e_note "$cycles focus losses: paused and drawn again each time, resumed with P; resident memory" \
  "${rss[0]} kB after the first, median ${early} kB early and ${late} kB late; all: ${rss[*]}"
