#!/usr/bin/env bash
# The programs where they cannot draw: each case takes away something the desktop or the
# driver gives, and the program must say so and end, never run unseen unasked or die silently.
#
#   hostile_environment_test.sh CASE ZANDOR ZANDORCONFIG BUILD_DIRECTORY
#
#   no_display          no DISPLAY, no WAYLAND_DISPLAY: both end at once, non-zero, the reason
#                       on stderr
#   dead_display        DISPLAY names a display that is not there: the same
#   offscreen_asked     no display, but SDL_VIDEODRIVER=offscreen: the game runs unseen as asked
#                       and gets as far as its box
#   launcher_no_display the installed game's command on a first start without a display: the
#                       config tool's failure ends the start with its code, and no game follows
#   no_glx              an X server without GLX: the windows are made without OpenGL, the game
#                       shows "Failed to obtain pointer to D3D Interface." and ends with 0 after
#                       it, the config tool shows the same and ends with 1; both say why on
#                       stderr; the installed game's first start shows the tool's box and ends with 1
#   no_driver           an OpenGL driver that cannot be loaded (LIBGL_DRIVERS_PATH leads
#                       nowhere): the same
#   mode_not_offered    a d3d.ini from a bigger screen: "Create D3D Device Failed.", and stderr
#                       names the mode asked for and the modes the screen offers
if [[ $1 == no_glx ]]; then
  command -v Xvfb >/dev/null || { echo "SKIP: Xvfb is not installed"; exit 77; }
  exec {display_fd}<> <(:)
  xvfb_log=$(mktemp)
  Xvfb -displayfd "$display_fd" -screen 0 1024x768x24 -extension GLX -nolisten tcp -noreset >"$xvfb_log" 2>&1 &
  server=$!
  read -r -t 10 -u "$display_fd" number || { echo "FAIL: Xvfb did not start: $(cat "$xvfb_log")" >&2; exit 1; }
  export DISPLAY=:$number
  e2e_display_ready=1
fi
source "$(dirname "$0")/lib.sh"
case_name=$1
zandor=$2
zandorconfig=$3
build=$4
e2e_workdir "$(dirname "$zandor")"
[[ -n ${server:-} ]] && trap 'e2e_cleanup; kill "$server" 2>/dev/null; rm -f "$xvfb_log"' EXIT
e2e_settings

# Runs program $1 with the environment changes in the rest of the arguments (for env) and
# expects it to end within 10 seconds with a non-zero code, saying $no_display_reason.
expect_refusal() {
  local program=$1
  shift
  e2e_start env "$@" "$program"
  e2e_wait_exit 10
  ((exit_code != 0 && exit_code < 128)) ||
    e2e_fail "$(basename "$program") ended with $exit_code without a display; stderr: $(cat stderr.txt)"
  grep -qF "No display for the program's windows: $no_display_reason" stderr.txt ||
    e2e_fail "$(basename "$program") did not say why it ended; stderr: $(cat stderr.txt)"
  ! grep -qE '^(Fatal Error!|Tidra Zandor Config): ' stderr.txt ||
    e2e_fail "$(basename "$program") went on to a box with nothing to show it on: $(cat stderr.txt)"
}

# Without OpenGL: the game's box and the config tool's, each with the reason.
expect_no_opengl() {
  e2e_expect_box "$zandor" "Fatal Error!" "Failed to obtain pointer to D3D Interface."
  grep -q "^Direct3D 8 is not available: " stderr.txt || e2e_fail "the game did not say why: $(cat stderr.txt)"
  rm d3d.ini
  e2e_expect_box "$zandorconfig" "Fatal Error!" "Failed to obtain pointer to D3D Interface." 1
  grep -q "^Direct3D 8 is not available: " stderr.txt || e2e_fail "zandorconfig did not say why: $(cat stderr.txt)"
  [[ ! -e d3d.ini ]] || e2e_fail "zandorconfig wrote d3d.ini"
}

unused_display() {
  local n
  for n in $(seq 250 299); do
    [[ -e /tmp/.X11-unix/X$n || -e /tmp/.X$n-lock ]] || { echo ":$n"; return 0; }
  done
  e2e_skip "no unused display number between :250 and :299"
}

case "$case_name" in
  no_display)
    no_display_reason="DISPLAY is not set, WAYLAND_DISPLAY is not set; SDL offered only its \"offscreen\" driver"
    for program in "$zandor" "$zandorconfig"; do
      expect_refusal "$program" -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER
    done
    ;;
  dead_display)
    dead=$(unused_display)
    no_display_reason="the X display \"$dead\" cannot be opened"
    for program in "$zandor" "$zandorconfig"; do
      expect_refusal "$program" -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER DISPLAY="$dead"
    done
    ;;
  offscreen_asked)
    rm d3d.ini
    e2e_start env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=offscreen "$zandor"
    for _ in $(seq 100); do
      grep -q "^Fatal Error!: " stderr.txt && break
      e2e_running || break
      sleep 0.1
    done
    grep -qx "Fatal Error!: Please run Tidra Zandor Config first." stderr.txt ||
      e2e_fail "the game did not get to its box on the driver asked for; stderr: $(cat stderr.txt)"
    ! grep -q "No display" stderr.txt || e2e_fail "the driver asked for was refused: $(cat stderr.txt)"
    note="the game ran on the driver asked for and got as far as its box"
    ;;
  launcher_no_display)
    no_display_reason="DISPLAY is not set, WAYLAND_DISPLAY is not set"
    e2e_install "$build"
    mkdir home
    expect_refusal "$prefix/bin/zandor" -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER HOME="$work/home" \
      XDG_DATA_HOME="$work/data"
    [[ -d data/zandor && ! -e data/zandor/d3d.ini ]] || e2e_fail "the start made no player's folder, or wrote a d3d.ini"
    ;;
  no_glx)
    xdpyinfo | grep -q '^ *GLX$' && e2e_fail "the server started with -extension GLX still offers GLX"
    expect_no_opengl
    # From the menu, a first start shows the config tool's box and ends with its code.
    e2e_install "$build"
    mkdir home
    HOME="$work/home" XDG_DATA_HOME="$work/data" \
      e2e_expect_box "$prefix/bin/zandor" "Fatal Error!" "Failed to obtain pointer to D3D Interface." 1
    [[ ! -e data/zandor/d3d.ini ]] || e2e_fail "the first start wrote a d3d.ini"
    ;;
  no_driver)
    export LIBGL_DRIVERS_PATH=/nonexistent
    expect_no_opengl
    ;;
  mode_not_offered)
    e2e_settings 2=4096 3=3072
    e2e_expect_box "$zandor" "Fatal Error!" "Create D3D Device Failed."
    e2e_screen_geometry
    # Once, though the game asks for the device with each kind of vertex processing.
    [[ $(grep -c "^Direct3D 8 is not available: " stderr.txt) -eq 1 ]] ||
      e2e_fail "the device's failure was not reported once: $(cat stderr.txt)"
    reported=$(grep "^Direct3D 8 is not available: " stderr.txt)
    [[ $reported == "Direct3D 8 is not available: the full-screen mode asked for, 4096 x 3072 at any rate in X8R8G8B8, is not offered on adapter 0; it offers 640 x 480, "*" and $screen_w x $screen_h"* ]] ||
      e2e_fail "the mode and the screen's modes were not named: $(cat stderr.txt)"
    ;;
  *) e2e_fail "unknown case $case_name" ;;
esac
e2e_note "$case_name: ${note:-$(grep -E "^(No display|Direct3D 8 is not available)" stderr.txt)}"
