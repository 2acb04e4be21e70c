#!/usr/bin/env bash
# A click on "Save" writes the mode the dialog opened on, every option the adapter offers,
# high detail and normal waves; the tool ends; the game then starts with that file.
source "$(dirname "$0")/config_lib.sh"
tool=$1 game=${2:-}
config_expect_test_screen
config_start "$tool"
[[ -n ${ZANDOR_SCREENSHOT:-} ]] && e2e_shot "$ZANDOR_SCREENSHOT"
config_click_save
e2e_wait_exit 10
[[ $exit_code == 0 ]] || e2e_fail "zandorconfig ended with $exit_code; stderr: $(cat "$work/stderr.txt")"

# adapter 0, the opened mode, linear filtering (1), hardware vertex processing, mip-mapping,
# W-buffering and environment mapping on, high detail (2), hardware lights and the three blend
# factors, the largest texture, normal waves (1)
expected="0 $survey_opened_mode 1 1 1 1 1 2 1 1 1 1 $survey_max_texture 1"
got=$(config_saved_values)
[[ $got == "$expected" ]] || e2e_fail "d3d.ini holds \"$got\", expected \"$expected\""
echo "save: d3d.ini holds the opened mode and the defaults: $got"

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
