# What the config tool's end-to-end tests share: starting zandorconfig in a fresh folder,
# pointing at its controls by their dialog-unit rectangles, and the file to expect.
source "$(dirname "${BASH_SOURCE[0]}")/../e2e/lib.sh"

# Starts the tool in a fresh folder and waits for its dialog; sets $dialog to the window id.
config_start() {
  local tool=$1
  e2e_workdir "$(dirname "$tool")"
  e2e_start "$tool"
  dialog=$(e2e_wait_window "Tidra Zandor Config" 60)
  # No window manager here: the pointer over the dialog gives it the keyboard.
  config_point 150 193
}

# Moves the pointer to dialog units (x, y) of the 300 by 386 dialog.
config_point() {
  local x=$1 y=$2 geometry width height
  geometry=$(xdotool getwindowgeometry --shell "$dialog")
  width=$(sed -n 's/^WIDTH=//p' <<<"$geometry")
  height=$(sed -n 's/^HEIGHT=//p' <<<"$geometry")
  xdotool mousemove --window "$dialog" $((x * width / 300)) $((y * height / 386))
}

# Clicks the middle of a control given as x, y, width, height in dialog units.
config_click() {
  config_point $(($1 + $3 / 2)) $(($2 + $4 / 2))
  sleep 0.2
  xdotool click 1
}
config_click_save() { config_click 17 353 133 14; }
config_click_cancel() { config_click 165 353 111 14; }

# The error box the tool shows over its dialog (same title, another window), or nothing.
config_error_box() {
  local id
  for id in $(e2e_find_windows "Tidra Zandor Config"); do
    ((id != dialog)) && { echo "$id"; return 0; }
  done
  return 0
}

config_keys() { xdotool key --delay 60 "$@"; }

# The survey's line for adapter 0 from survey_report, as the array $report.
config_survey() {
  local line
  line=$("$1" | head -1) || e2e_fail "survey_report failed"
  read -r -a report <<<"$line"
}

# d3d.ini's nineteen values on one line, or a complaint when it is not there.
config_saved_values() {
  [[ -f d3d.ini ]] || e2e_fail "no d3d.ini was written"
  [[ $(tail -c 2 d3d.ini | od -An -c | tr -d ' ') != '\r\n' ]] || e2e_fail "d3d.ini ends with a line end"
  tr -d '\r' <d3d.ini | tr '\n' ' '
}
