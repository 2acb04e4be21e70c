#!/usr/bin/env bash
# A folder where d3d.ini cannot be written: "Save" shows an error box and the dialog stays;
# once the folder is writable again, "Save" writes the file.
source "$(dirname "$0")/config_lib.sh"
config_start "$1"
# Root writes into read-only folders, so a folder in the writer's way stands in for one.
if [[ $(id -u) == 0 ]]; then mkdir d3d.ini.tmp; else chmod a-w .; fi
config_click_save
box=
for _ in $(seq 100); do
  box=$(config_error_box)
  [[ -n $box ]] && break
  kill -0 "$app_pid" 2>/dev/null || e2e_fail "zandorconfig ended instead of showing an error box"
  sleep 0.1
done
[[ -n $box ]] || e2e_fail "no error box after a failed save"
[[ -n ${ZANDOR_SCREENSHOT:-} ]] && e2e_shot "$ZANDOR_SCREENSHOT"
[[ -e d3d.ini ]] && e2e_fail "a failed save left a d3d.ini"
xdotool windowfocus "$box"
sleep 0.3
xdotool key --clearmodifiers Return
sleep 0.5
[[ -z $(config_error_box) ]] || e2e_fail "Return did not dismiss the error box"
kill -0 "$app_pid" 2>/dev/null || e2e_fail "the dialog closed after the error box"

if [[ $(id -u) == 0 ]]; then rmdir d3d.ini.tmp; else chmod u+w .; fi
config_point 150 193
config_click_save
e2e_wait_exit 10
[[ $exit_code == 0 ]] || e2e_fail "zandorconfig ended with $exit_code; stderr: $(cat "$work/stderr.txt")"
[[ -f d3d.ini ]] || e2e_fail "the second save wrote nothing"
echo "save fails: error box, dialog kept, second save written"
