#!/usr/bin/env bash
# Under a window manager "Tidra Zandor Config" is a fixed-size dialog that closes only by its
# buttons: the manager offers no maximising and no resizing, asked to maximise, resize or close
# it (its close button, Alt+F4) it leaves the dialog as it is, and "Save" still saves. A manager
# that reads the frame's Motif hints (icewm) also offers no minimising and no closing, as a
# dialog without a system menu has no buttons; openbox draws its buttons whatever the hints say.
#
#   window_manager_test.sh ZANDORCONFIG ZANDOR openbox|icewm
source "$(dirname "$0")/desktop_lib.sh"
tool=$1 manager=$3
case "$manager" in
  openbox) refused="MAXIMIZE_HORZ MAXIMIZE_VERT RESIZE" ;;
  icewm) refused="MAXIMIZE_HORZ MAXIMIZE_VERT RESIZE MINIMIZE CLOSE" ;;
  *) echo "FAIL: unknown window manager $manager" >&2; exit 2 ;;
esac
for program in "$manager" wmctrl; do
  command -v "$program" >/dev/null || { echo "SKIP: $program is not installed"; exit 77; }
done
desktop_server -screen 0 1280x1024x24
source "$(dirname "$0")/../config_e2e/config_lib.sh"
desktop_helpers_loaded
e2e_workdir "$(dirname "$tool")"

HOME=$work "$manager" >"$work/manager.txt" 2>&1 &
helper_pids+=($!)
for _ in $(seq 100); do wmctrl -m >/dev/null 2>&1 && break; sleep 0.1; done
wmctrl -m >/dev/null 2>&1 || e2e_fail "$manager did not start: $(cat "$work/manager.txt")"

e2e_start "$tool"
# Framed by the manager, the dialog is no child of the root window any more.
for _ in $(seq 600); do
  dialog=$(xdotool search --onlyvisible --name '^Tidra Zandor Config$' 2>/dev/null | head -1) && [[ -n $dialog ]] && break
  e2e_running || e2e_fail "zandorconfig ended before its dialog appeared: $(cat stderr.txt)"
  sleep 0.1
done
[[ -n $dialog ]] || e2e_fail "no dialog within 60s"
sleep 1
size() { xwininfo -id "$dialog" | awk '/Width:/ { w = $2 } /Height:/ { h = $2 } END { print w "x" h }'; }
opened=$(size)

hints=$(xprop -id "$dialog" WM_NORMAL_HINTS)
grep -q "minimum size: ${opened/x/ by }" <<<"$hints" && grep -q "maximum size: ${opened/x/ by }" <<<"$hints" ||
  e2e_fail "the size hints do not hold the dialog at $opened: $hints"
actions=$(xprop -id "$dialog" _NET_WM_ALLOWED_ACTIONS)
grep -q "_NET_WM_ACTION_MOVE" <<<"$actions" || e2e_fail "$manager does not let the dialog be moved: $actions"
for action in $refused; do
  grep -q "_NET_WM_ACTION_$action\b" <<<"$actions" && e2e_fail "$manager offers $action: $actions"
done

# Each attempt must leave the dialog open, at its size, and nothing saved.
unchanged() {
  sleep 1
  e2e_running || e2e_fail "$1 ended the tool"
  [[ -n $(xdotool search --onlyvisible --name '^Tidra Zandor Config$' 2>/dev/null) ]] || e2e_fail "$1 hid the dialog"
  [[ $(size) == "$opened" ]] || e2e_fail "$1 made the dialog $(size), it opened at $opened"
  [[ -f d3d.ini ]] && e2e_fail "$1 saved"
  return 0
}
wmctrl -i -r "$dialog" -b add,maximized_vert,maximized_horz
unchanged "maximising"
wmctrl -i -r "$dialog" -e 0,-1,-1,1100,900
unchanged "resizing"
wmctrl -i -c "$dialog"
unchanged "the manager's close"
config_click 12 8 119 8
xdotool keydown alt
xdotool key F4
xdotool keyup alt
unchanged "Alt+F4"

config_click_save
e2e_wait_exit 10
[[ $exit_code == 0 && -f d3d.ini ]] || e2e_fail "Save under $manager ended with $exit_code and no d3d.ini: $(cat stderr.txt)"
e2e_note "$manager: the dialog stays $opened and open, offers none of $refused, and saves"
