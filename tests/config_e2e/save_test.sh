#!/usr/bin/env bash
# A click on "Save" writes the mode the dialog opened on, every option the adapter offers,
# high detail and normal waves; the tool ends; the game then starts with that file.
source "$(dirname "$0")/config_lib.sh"
tool=$1 survey=$2 game=${3:-}
config_survey "$survey"
config_start "$tool"
[[ -n ${ZANDOR_SCREENSHOT:-} ]] && e2e_shot "$ZANDOR_SCREENSHOT"
config_click_save
e2e_wait_exit 10
[[ $exit_code == 0 ]] || e2e_fail "zandorconfig ended with $exit_code; stderr: $(cat "$work/stderr.txt")"

r=("${report[@]}")
# ordinal W H R F depth canLinear canAniso canHW canMip canW canEnv lights src dst dstsrc maxW maxH
expected="${r[0]} ${r[1]} ${r[2]} ${r[3]} ${r[4]} ${r[5]} ${r[6]} ${r[8]} ${r[9]} ${r[10]} ${r[11]} 2 ${r[12]} ${r[13]} ${r[14]} ${r[15]} ${r[16]} ${r[17]} 1"
got=$(config_saved_values)
[[ $got == "$expected" ]] || e2e_fail "d3d.ini holds \"$got\", expected \"$expected\""
echo "save: d3d.ini holds the opened mode ${r[1]}x${r[2]} and the defaults"

if [[ -n $game && -x $game ]]; then
  e2e_start "$game"
  for _ in $(seq 50); do
    (($(e2e_window_count "Fatal Error!") == 0)) ||
      e2e_fail "the game refused the saved settings: $(cat "$work/stderr.txt")"
    sleep 0.1
  done
  e2e_running || { e2e_wait_exit 1; e2e_fail "the game ended at once with $exit_code: $(cat "$work/stderr.txt")"; }
  echo "save: the game runs with the saved d3d.ini"
fi
