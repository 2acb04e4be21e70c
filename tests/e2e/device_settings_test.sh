#!/usr/bin/env bash
# A d3d.ini that asks for what this machine does not have, or holds junk: the game shows the
# device's message in a "Fatal Error!" box and ends, never crashing; junk after the mode is
# read as the defaults and the game plays.
#
#   device_settings_test.sh ZANDOR CASE
source "$(dirname "$0")/lib.sh"
zandor=$1
case_name=$2
e2e_workdir "$(dirname "$zandor")"

device="Create D3D Device Failed."
case "$case_name" in
  #                  values of d3d.ini that differ (1-based)     what the player gets
  mode_missing)      e2e_settings 2=1234 3=567;                   expect=$device ;;
  adapter_missing)   e2e_settings 1=7;                            expect=$device ;;
  zero_size)         e2e_settings 2=0 3=0;                        expect=$device ;;
  negative_size)     e2e_settings 2=-640 3=-480;                  expect=$device ;;
  overflowing_size)  e2e_settings 2=99999999999;                  expect=$device ;;
  refresh_missing)   e2e_settings 4=999;                          expect=$device ;;
  format_junk)       e2e_settings 5=12345;                        expect=$device ;;
  depth_junk)        e2e_settings 6=4242;                         expect=$device ;;
  first_value_junk)  e2e_settings 1=abc;                          expect=$device ;;
  empty_file)        : >d3d.ini;                                  expect=$device ;;
  mesh_detail_junk)  e2e_settings 12=7;                           expect="Load Block Mesh Failed." ;;
  junk_after_mode)   e2e_settings 7=x;                            expect=plays ;;
  *) e2e_fail "unknown case $case_name" ;;
esac

if [[ $expect == plays ]]; then
  e2e_start_game "$zandor"
  e2e_quit_with_escape
  [[ $exit_code -eq 0 ]] || e2e_fail "expected exit code 0 after Escape, got $exit_code; stderr: $(cat stderr.txt)"
  [[ $(e2e_window_count "Fatal Error!") -eq 0 ]] || e2e_fail "a box was shown: $(cat stderr.txt)"
  e2e_note "$case_name: the game started with the defaults for the rest, Escape ended it (exit 0)"
  exit 0
fi

e2e_expect_box "$zandor" "Fatal Error!" "$expect"
e2e_note "$case_name: \"Fatal Error!\" box with \"$expect\", game ended (exit $exit_code)"
