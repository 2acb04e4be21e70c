#!/usr/bin/env bash
# The dialog driven by the keyboard alone: Tab between controls, arrows in the mode list and
# the radio groups, Space on boxes and buttons; Enter and Escape do nothing.
source "$(dirname "$0")/config_lib.sh"
tool=$1
config_expect_test_screen
config_start "$tool"
# Focus starts on "Save". Tab order: adapters, Cancel, modes, filtering, the "Filtering Method"
# frame, the four boxes (Hardware Vertex Processing, Environment Mapping, Mip-Mapping,
# W-Buffering), waves, the "Wave Height" frame, detail, the "Mesh Detail" frame.
config_keys Tab Tab Tab Home Tab Down Tab Tab space Tab space Tab Tab Tab Down Tab Tab Up
config_keys Return Escape
sleep 0.5
kill -0 "$app_pid" 2>/dev/null || e2e_fail "Enter or Escape ended the dialog"
[[ -f d3d.ini ]] && e2e_fail "Enter or Escape saved"
config_keys Tab Tab space
e2e_wait_exit 10
[[ $exit_code == 0 ]] || e2e_fail "zandorconfig ended with $exit_code; stderr: $(cat "$work/stderr.txt")"

# adapter 0, the first listed mode, anisotropic filtering (2), hardware vertex processing off,
# mip-mapping and W-buffering on, environment mapping off, medium detail (1), hardware lights
# and the three blend factors, the largest texture, large waves (1.5)
expected="0 $survey_first_mode 2 0 1 1 0 1 1 1 1 1 $survey_max_texture 1.5"
got=$(config_saved_values)
[[ $got == "$expected" ]] || e2e_fail "d3d.ini holds \"$got\", expected \"$expected\""
echo "keyboard: first mode, anisotropic, two boxes off, medium detail, large waves"
