#!/usr/bin/env bash
# Round things are round at every resolution: on a 16:9 screen of its own, the game in a 4:3,
# a 16:9 or a 16:10 mode shows each life icon as a circle (as wide as high within 3 %), in a
# centred 4:3 picture with black bars at the sides. The icon's texture is a plain white disc
# of our own, drawn without blending, so that the measure does not hang on the generated art or
# on the scenery behind the icons.
#
#   round_picture_test.sh ZANDOR WIDTHxHEIGHT
set -euo pipefail
zandor=$1
mode=$2
screen=1920x1080

command -v Xvfb >/dev/null || { echo "SKIP: Xvfb is not installed"; exit 77; }
# A display of our own with a 16:9 screen: Xvfb picks a free number and writes it to the pipe.
exec {displayfd}<> <(:)
Xvfb -displayfd "$displayfd" -screen 0 "${screen}x24" -nolisten tcp -noreset >/dev/null 2>&1 &
xvfb_pid=$!
disown "$xvfb_pid"  # ended by the cleanup, without a note from the shell
read -r -t 10 -u "$displayfd" display || { echo "FAIL: Xvfb did not start" >&2; kill "$xvfb_pid"; exit 1; }
export DISPLAY=:$display
e2e_display_ready=1

source "$(dirname "$0")/lib.sh"
helper_pids+=("$xvfb_pid")
e2e_workdir "$(dirname "$zandor")"
E2E_WIDTH=${mode%x*}
E2E_HEIGHT=${mode#*x}
# The icon: a white disc of radius 24 texels in the 64 by 60 texture, which the HUD's cell (a
# fiftieth of the picture's width by a fortieth of its height) shows round on a 4:3 picture.
convert -size 64x60 xc:black -fill white -draw "ellipse 32,30 24,24 0,360" -type TrueColor \
  "BMP3:textures/LIFE.bmp"
# Values 14 to 16 off: the HUD is drawn without blending, each icon's cell black around its disc.
e2e_settings 14=0 15=0 16=0
e2e_start_game "$zandor"
e2e_press space
e2e_wait_state playing 20
shot=$work/state.ppm

e2e_screen_geometry
picture_w=$(awk -v sx="$scale_x" -v w="$E2E_WIDTH" 'BEGIN { printf "%d", sx * w + 0.5 }')
bar=$(((screen_w - picture_w) / 2))
# The bars: black from top to bottom at both sides; the picture reaches them on both sides.
strip() { convert "$shot" -crop "${1}x${screen_h}+$2+0" -format "%[fx:$3]" info:; }
bars=$(awk -v a="$(strip $((bar - 2)) 0 maxima)" -v b="$(strip $((bar - 2)) $((screen_w - bar + 2)) maxima)" \
  'BEGIN { print (a > b ? a : b) }')
edges=$(awk -v a="$(strip 8 $((bar + 2)) mean)" -v b="$(strip 8 $((screen_w - bar - 10)) mean)" \
  'BEGIN { print (a < b ? a : b) }')
awk -v b="$bars" -v e="$edges" 'BEGIN { exit !(b < 0.02 && e > 0.05) }' ||
  e2e_fail "expected black bars of $bar px beside a picture $picture_w px wide; brightest bar pixel $bars, darker picture edge $edges"

# The icons stand in the bottom fortieth of the picture, the first at its left edge. Each is
# measured by the second moments of its brightness: for a disc both axes give the same spread.
# The rows just inside the icons' cells, from the left bar to the middle of the screen.
top=$((screen_h - screen_h / 40 + 1))
convert "$shot" -crop "$((screen_w / 2))x$((screen_h - top))+0+$top" +repage -colorspace Gray \
  -compress none pgm:"$work/icons.pgm"
report=$(awk '
  NR == 1 { next }
  NR == 2 { w = $1; h = $2; next }
  NR == 3 { top = $1; next }
  { for (i = 1; i <= NF; i++) { v[n % w, int(n / w)] = $i / top; n++ } }
  END {
    # An icon is a run of columns holding a lit pixel; the scenery comes after the fifth.
    for (x = 0; x < w; x++) { lit[x] = 0; for (y = 0; y < h; y++) if (v[x, y] > 0.5) lit[x] = 1 }
    icons = 0
    for (x = 0; x < w && icons < 5; x++) {
      if (!lit[x]) continue
      from = x; while (x < w && lit[x]) x++
      s = sx = sy = 0
      for (c = from - 1; c <= x; c++) for (y = 0; y < h; y++) { m = v[c, y]; s += m; sx += m * c; sy += m * y }
      cx = sx / s; cy = sy / s; xx = yy = 0
      for (c = from - 1; c <= x; c++) for (y = 0; y < h; y++) { m = v[c, y]; xx += m * (c - cx) ^ 2; yy += m * (y - cy) ^ 2 }
      printf "%.4f %.1f\n", sqrt(xx / yy), 4 * sqrt(yy / s)
      icons++
    }
  }' "$work/icons.pgm")
count=$(grep -c . <<<"$report" || true)
((count == 5)) || e2e_fail "expected five life icons in the bottom-left corner, found $count"
while read -r ratio diameter; do
  awk -v r="$ratio" 'BEGIN { exit !(r > 0.97 && r < 1.03) }' ||
    e2e_fail "a life icon is $ratio times as wide as high (diameter $diameter px): not round"
done <<<"$report"
e2e_note "$mode on a $screen screen: picture $picture_w px wide between bars of $bar px; life icons wide by high: $(cut -d' ' -f1 <<<"$report" | paste -sd' ') (diameter $(head -1 <<<"$report" | cut -d' ' -f2) px)"
e2e_quit_with_escape
