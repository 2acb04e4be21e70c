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

# What the survey must find on the test screen, written down rather than asked of the survey
# code the tool runs: ./test's Xvfb screen of 1280 x 1024 at 24 bits, drawn by Mesa's llvmpipe
# (tests/conformance/adapter_queries_test.cpp checks the same device query by query). One
# adapter; its modes of at least 640 x 480, sorted, start with 640 x 480; the dialog opens on
# the screen's own mode; both in X8R8G8B8 (22) at the default rate (0), with the depth
# format D24X8 (77), the last candidate that fits. Every option is offered: linear and
# anisotropic filtering, hardware vertex processing, mip-mapping, W-buffering, environment
# mapping, hardware lights, the three blend factors; textures up to 16384 texels a side.
# Other screens skip.
config_expect_test_screen() {
  local size depth
  size=$(xdpyinfo | awk '/dimensions:/ && !seen++ { print $2 }')
  depth=$(xdpyinfo | awk '/depth of root window:/ && !seen++ { print $5 }')
  [[ $size == 1280x1024 && $depth == 24 ]] ||
    e2e_skip "expects ./test's 1280x1024 screen at 24 bits, not ${size} at ${depth}"
  survey_opened_mode="1280 1024 0 22 77"  # width height refresh format depth
  survey_first_mode="640 480 0 22 77"
  survey_max_texture="16384 16384"
}

# d3d.ini's nineteen values on one line, or a complaint when it is not there.
config_saved_values() {
  [[ -f d3d.ini ]] || e2e_fail "no d3d.ini was written"
  [[ $(tail -c 2 d3d.ini | od -An -c | tr -d ' ') != '\r\n' ]] || e2e_fail "d3d.ini ends with a line end"
  tr -d '\r' <d3d.ini | tr '\n' ' '
}
