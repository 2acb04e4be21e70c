#!/usr/bin/env bash
# Error boxes dismissed one after another, none of them ending the program on the way: the
# config tool's box after a failed save, N times over one dialog that stays up, then a save
# that works; or the game's start-up box, in N games one after another, each ending with 0.
#
#   box_dismissals_test.sh config ZANDORCONFIG N
#   box_dismissals_test.sh game ZANDOR N
source "$(dirname "$0")/../config_e2e/config_lib.sh"
kind=$1
program=$2
count=$3

# No X error may be reported on the way, even one the program survived.
no_x_errors() {
  ! grep -q '^X error' "$work/stderr.txt" || e2e_fail "$(grep '^X error' "$work/stderr.txt" | head -3)"
}

config_boxes() {
  config_start "$program"
  # Root writes into read-only folders, so a folder in the writer's way stands in for one.
  mkdir d3d.ini.tmp
  local i box _
  for i in $(seq "$count"); do
    e2e_context="box $i"
    config_point 150 193
    config_click_save
    box=
    for _ in $(seq 100); do
      box=$(config_error_box)
      [[ -n $box ]] && break
      e2e_running || break
      sleep 0.05
    done
    e2e_running || { e2e_wait_exit 1; e2e_fail "zandorconfig ended with $exit_code; stderr: $(grep -v 'Is a directory' stderr.txt)"; }
    [[ -n $box ]] || e2e_fail "no error box after a failed save"
    xdotool windowfocus "$box"
    sleep 0.1
    xdotool key --clearmodifiers Return
    for _ in $(seq 100); do
      [[ -z $(config_error_box) ]] && break
      sleep 0.05
    done
    [[ -z $(config_error_box) ]] || e2e_fail "Return did not dismiss the error box"
  done
  e2e_context=
  # What the player chose is still there to be saved.
  rmdir d3d.ini.tmp
  config_point 150 193
  config_click_save
  e2e_wait_exit 10
  [[ $exit_code == 0 ]] || e2e_fail "zandorconfig ended with $exit_code after the last save; stderr: $(cat stderr.txt)"
  [[ -f d3d.ini ]] || e2e_fail "the save after $count error boxes wrote nothing"
  no_x_errors
}

game_boxes() {
  e2e_workdir "$(dirname "$program")"
  local i
  for i in $(seq "$count"); do
    e2e_context="game $i"
    e2e_expect_box "$program" "Fatal Error!" "Please run Tidra Zandor Config first."
    no_x_errors
  done
}

case "$kind" in
  config) config_boxes ;;
  game) game_boxes ;;
  *) e2e_fail "unknown kind $kind" ;;
esac
e2e_note "$count error boxes of the $kind dismissed with Return, no death and no X error"
