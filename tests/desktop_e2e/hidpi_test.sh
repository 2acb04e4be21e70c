#!/usr/bin/env bash
# On a 2560 by 1440 screen the dialog takes the scale the desktop sets: Xft.dpi from the X
# resources first, then GDK_SCALE, then QT_SCALE_FACTOR, then the screen itself (Xvfb reports
# no physical size, so its height decides: 1440 rows are 1.25). Judged by the dialog window's
# size against its size at "Xft.dpi: 96".
#
#   hidpi_test.sh ZANDORCONFIG ZANDOR
source "$(dirname "$0")/desktop_lib.sh"
tool=$1
desktop_server -screen 0 2560x1440x24
source "$(dirname "$0")/../config_e2e/config_lib.sh"
desktop_helpers_loaded
e2e_workdir "$(dirname "$tool")"

# Opens the dialog with the X resources $1 (with \t and \n escapes; "-" for none) and the
# environment $2..., prints its width and height, and cancels it.
dialog_size() {
  local resources=$1 size
  shift
  if [[ $resources == - ]]; then
    xprop -root -remove RESOURCE_MANAGER
  else
    xprop -root -f RESOURCE_MANAGER 8s -set RESOURCE_MANAGER "$(printf '%b' "$resources")"
  fi
  e2e_start env "$@" "$tool"
  dialog=$(e2e_wait_window "Tidra Zandor Config" 60)
  size=$(xwininfo -id "$dialog" | awk '/Width:/ { w = $2 } /Height:/ { h = $2 } END { print w, h }')
  config_click_cancel
  e2e_wait_exit 10
  echo "$size"
}

read -r base_w base_h <<<"$(dialog_size 'Xft.dpi:\t96\n')"
e2e_note "at Xft.dpi 96 the dialog is $base_w x $base_h"

# name | X resources | environment | scale against the 96-dpi size
cases=(
  'Xft.dpi 192|Xft.antialias:\t1\nXft.dpi:\t192\n||2'
  'Xft.dpi 144 over GDK_SCALE and QT_SCALE_FACTOR|Xft.dpi:\t144\n|GDK_SCALE=3 QT_SCALE_FACTOR=3|1.5'
  'GDK_SCALE 2 without Xft.dpi|-|GDK_SCALE=2 QT_SCALE_FACTOR=1.5|2'
  'QT_SCALE_FACTOR 1.5 without Xft.dpi|-|QT_SCALE_FACTOR=1.5|1.5'
  'the screen height alone|-||1.25'
)
for row in "${cases[@]}"; do
  IFS='|' read -r name resources environment want <<<"$row"
  e2e_context=$name
  read -r -a variables <<<"$environment"
  read -r w h <<<"$(dialog_size "$resources" "${variables[@]}")"
  # Dialog units come from whole pixels of the scaled font: its height follows the scale within
  # 5 %, its average letter width (6 pixels at 96 dpi) within 10 %.
  awk -v w="$w" -v h="$h" -v bw="$base_w" -v bh="$base_h" -v s="$want" 'BEGIN {
    ok = w / bw > s * 0.9 && w / bw < s * 1.1 && h / bh > s * 0.95 && h / bh < s * 1.05; exit !ok }' ||
    e2e_fail "the dialog is $w x $h, expected $want times $base_w x $base_h"
  e2e_note "$name: $w x $h"
done
