#!/usr/bin/env bash
# The Windows programs end to end under Wine, in the Xvfb of the test run, driven by xdotool
# and observed through their windows (tests/wine/win32_probe.cpp), screenshots and files.
#
#   wine_case.sh setup | cleanup       makes the Wine session's prefix and ends it again
#   wine_case.sh CASE WINDOWS_RUN_DIR  one case on the programs of that Windows build
#
# Environment: WINEPREFIX, WIN32_PROBE (the inspector built with those programs) and
# ZANDOR_NATIVE_RUN_DIR (the native programs, for the cases that cross over). Exit code 77
# means skipped, with the reason on stdout.
set -euo pipefail

export WINEDEBUG=-all
# A program that crashes ends at once with its exception code, instead of waiting in Wine's
# crash dialog until the case times out.
export WINEDLLOVERRIDES=winedbg.exe=d
case_name=$1
windows_run_dir=${2:-}
screen=$(xdpyinfo | awk '/dimensions:/ {print $2}')

fail() {
  echo "FAIL [$case_name${step:+, $step}]: $*" >&2
  exit 1
}
skip() {
  echo "SKIP: $*"
  exit 77
}

if [[ $case_name == setup ]]; then
  # A session left by a run that was stopped goes first; once its folder is gone it could not
  # be reached any more.
  [[ ! -d $WINEPREFIX ]] || wineserver -k </dev/null >/dev/null 2>&1 || true
  rm -rf "$WINEPREFIX"
  mkdir -p "$WINEPREFIX"
  # One server for the whole run, so each case starts its programs in a session that is up.
  wineserver -p </dev/null >/dev/null 2>&1
  # No .NET or HTML engine is wanted, so Wine need not offer to install them.
  WINEDLLOVERRIDES="mscoree=;mshtml=" wineboot -i </dev/null >"$WINEPREFIX/wineboot.log" 2>&1 ||
    fail "wineboot failed: $(tail -5 "$WINEPREFIX/wineboot.log")"
  exit 0
fi
if [[ $case_name == cleanup ]]; then
  wineserver -k </dev/null >/dev/null 2>&1 || true
  rm -rf "$WINEPREFIX"
  exit 0
fi

work=$(mktemp -d)
started=()
finish() {
  local pid
  for pid in "${started[@]}"; do kill "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap finish EXIT

# The probe is a console program: its lines end in CR LF.
probe() { wine "$WIN32_PROBE" "$@" </dev/null 2>&1 | tr -d '\r'; }

# A folder the way a player unpacks the game: the programs, models/ and textures/.
unpack() {
  local dir=$work/$1
  mkdir -p "$dir"
  cp "$windows_run_dir"/*.exe "$dir/"
  [[ ! -d $windows_run_dir/models ]] || cp -r "$windows_run_dir/models" "$windows_run_dir/textures" "$dir/"
  echo "$dir"
}

# Starts a program in its folder; its process id lands in $last_pid.
start() {
  local dir=$1 program=$2
  if [[ $program == *.exe ]]; then
    (cd "$dir" && exec wine "$program" </dev/null >>"$dir/output.log" 2>&1) &
  else
    (cd "$dir" && exec "$program" </dev/null >>"$dir/output.log" 2>&1) &
  fi
  last_pid=$!
  started+=("$last_pid")
}

# Waits up to $2 seconds for the process to end; its exit code, or "timeout", lands in $code.
# (Not in a subshell: only this shell can wait for its children.)
wait_for_exit() {
  local pid=$1 seconds=$2 waited=0
  code=timeout
  while kill -0 "$pid" 2>/dev/null; do
    ((waited++ < seconds * 10)) || return 0
    sleep 0.1
  done
  code=0
  wait "$pid" || code=$?
}

# Waits up to $2 seconds for an X window of that exact title while process $3 runs.
wait_for_x_window() {
  local start=$SECONDS
  until xdotool search --limit 1 --name "^$1\$" >/dev/null 2>&1; do
    kill -0 "$3" 2>/dev/null || return 1
    ((SECONDS - start < $2)) || return 1
    sleep 0.2
  done
}

# The X window of that exact title, given the input focus as a window manager would; for a
# Windows program, until Wine has brought it to the foreground.
focus() {
  local window
  window=$(xdotool search --sync --limit 1 --name "^$1\$") || fail "no X window \"$1\""
  xdotool windowfocus --sync "$window"
  [[ -n ${2:-} ]] || return 0
  local waited=0
  until [[ $(probe foreground) == "$1" ]]; do
    ((waited++ < 50)) || fail "expected \"$1\" in the foreground, got \"$(probe foreground)\""
    sleep 0.1
  done
}

# A key held down for a moment, as a finger presses it: the game reads the keyboard as a
# snapshot once per pass, and a drawn pass may take longer than an instant key press.
press() {
  xdotool keydown "$1"
  sleep 0.3
  xdotool keyup "$1"
}

# The top-level line of the probe for a title: title|class|x,y,w,h|owner.
window_line() { probe windows | grep -F "$1|" | head -1 || true; }

# Screen shot of the whole display into $1; prints how many colours it holds.
colours_on_screen() {
  import -window root "$1"
  convert "$1" -format %k info:
}

# Waits until the screen shows a drawn scene: at least $1 colours, within $2 seconds.
wait_for_scene() {
  local wanted=$1 seconds=$2 shot=$work/scene.png colours=0 start=$SECONDS
  while ((SECONDS - start < seconds)); do
    colours=$(colours_on_screen "$shot")
    ((colours >= wanted)) && return 0
    sleep 0.5
  done
  fail "expected a drawn scene of at least $wanted colours within ${seconds}s, got $colours colours"
}

# Runs the Windows config tool in $1 and presses "Save" from the keyboard: the button has the
# focus when the dialog opens, and Space presses it.
save_with_windows_config() {
  local dir=$1
  step="config tool saves"
  start "$dir" zandorconfig.exe
  local pid=$last_pid
  probe wait "Tidra Zandor Config" 30 >/dev/null || fail "expected the window \"Tidra Zandor Config\", got none"
  focus "Tidra Zandor Config" windows
  xdotool key space
  wait_for_exit "$pid" 15
  [[ $code == 0 ]] || fail "expected zandorconfig.exe to end with 0 after Save, got $code"
  [[ -s $dir/d3d.ini ]] || fail "expected a d3d.ini in the program's folder, got none"
}

# The game's window fills the screen, the arena is drawn, and Escape ends it with code 0.
play_until_escape() {
  local dir=$1 program=$2 title="Tidra Zandor"
  step="$program plays"
  start "$dir" "$program"
  local pid=$last_pid line
  if [[ $program == *.exe ]]; then
    probe wait "$title" 30 >/dev/null || fail "expected the window \"$title\", got none"
    wait_for_scene 256 60
    line=$(window_line "$title")
    [[ $line == "$title|DXClass|0,0,${screen/x/,}|" ]] ||
      fail "expected \"$title|DXClass|0,0,${screen/x/,}|\" (full screen), got \"$line\""
  else
    local window geometry
    window=$(xdotool search --sync --limit 1 --name "^$title\$")
    wait_for_scene 256 60
    geometry=$(xdotool getwindowgeometry "$window" | awk '/Geometry:/ {print $2}')
    [[ $geometry == "$screen" ]] || fail "expected the game window at $screen (full screen), got $geometry"
  fi
  if [[ $program == *.exe ]]; then focus "$title" windows; else focus "$title"; fi
  press Escape
  wait_for_exit "$pid" 20
  [[ $code == 0 ]] || fail "expected $program to end with 0 on Escape, got $code"
}

# Saves settings with the Windows config tool in a fresh folder, starts the Windows game there
# ($pid) and waits until it draws and is in the foreground; $1 names the step that follows.
start_game_in_front() {
  dir=$(unpack game)
  save_with_windows_config "$dir"
  step=$1
  start "$dir" zandor.exe
  pid=$last_pid
  probe wait "Tidra Zandor" 30 >/dev/null || fail "expected the window \"Tidra Zandor\", got none"
  wait_for_scene 256 60
  focus "Tidra Zandor" windows
}

native() {
  [[ -x $ZANDOR_NATIVE_RUN_DIR/$1 ]] || skip "the native $1 is not built in $ZANDOR_NATIVE_RUN_DIR"
}

case $case_name in

# Each start-up failure shows one "Fatal Error!" box owned by the game window, with the
# failing step's message and an OK button; the program ends once it is pressed.
start_up_failures)
  rows=(
    "no settings file|-|Please run Tidra Zandor Config first."
    "no arena mesh|models/Arena.x|Load Arena Mesh Failed."
    "no brick mesh|models/block_high.x|Load Block Mesh Failed."
  )
  settings=$(unpack settings)
  save_with_windows_config "$settings"
  for row in "${rows[@]}"; do
    IFS='|' read -r name missing message <<<"$row"
    step=$name
    dir=$(unpack "${name// /_}")
    if [[ $missing == - ]]; then
      rm -f "$dir/d3d.ini"
    else
      cp "$settings/d3d.ini" "$dir/"
      rm "$dir/$missing"
    fi
    start "$dir" zandor.exe
    pid=$last_pid
    probe wait "Fatal Error!" 30 >/dev/null || fail "expected a \"Fatal Error!\" box, got none"
    line=$(window_line "Fatal Error!")
    [[ $line == "Fatal Error!|#32770|"*"|Tidra Zandor" ]] ||
      fail "expected a box owned by \"Tidra Zandor\", got \"$line\""
    texts=$(probe controls "Fatal Error!" | awk -F'|' '$3 != "" {print $2 ":" $3}' | paste -sd ' ')
    [[ $texts == "Button:OK Static:$message" ]] ||
      fail "expected the box to read \"Button:OK Static:$message\", got \"$texts\""
    focus "Fatal Error!" windows
    xdotool key Return
    wait_for_exit "$pid" 20
    [[ $code != timeout ]] || fail "expected the game to end after OK, it still runs"
  done
  ;;

game_plays_full_screen)
  dir=$(unpack game)
  save_with_windows_config "$dir"
  play_until_escape "$dir" zandor.exe
  ;;

# Losing the focus minimises the full-screen game (its device is lost); restored from the task
# bar it is full screen again and draws on.
game_comes_back_after_focus_loss)
  start_game_in_front "game loses the focus"
  xdotool windowfocus "$(xwininfo -root | awk '/Window id:/ {print $4}')"
  line=""
  for _ in $(seq 50); do
    line=$(window_line "Tidra Zandor")
    [[ $line == *"|-32000,-32000,"* ]] && break
    sleep 0.1
  done
  [[ $line == *"|-32000,-32000,"* ]] || fail "expected the game minimised at -32000,-32000, got \"$line\""
  step="game comes back"
  probe restore "Tidra Zandor" >/dev/null
  focus "Tidra Zandor" windows
  line=$(window_line "Tidra Zandor")
  [[ $line == "Tidra Zandor|DXClass|0,0,${screen/x/,}|" ]] ||
    fail "expected the game full screen again, got \"$line\""
  first=$work/first.png second=$work/second.png
  import -window root "$first"
  sleep 2
  import -window root "$second"
  changed=$(compare -metric AE "$first" "$second" null: 2>&1 | awk '{print ($1 > 0) ? "yes" : "no"}' || true)
  [[ $changed == yes ]] || fail "expected the game to draw on after coming back, got an unchanged screen"
  # The keyboard is taken again although Wine reports it not acquired rather than lost.
  step="keys work again"
  press Escape
  wait_for_exit "$pid" 20
  [[ $code == 0 ]] || fail "expected Escape to end the game with 0 after the focus came back, got $code"
  ;;

# Alt+F4 closes the game window through the default window procedure; the game ends with 0
# rather than running on without its window.
game_ends_when_its_window_is_closed)
  start_game_in_front "Alt+F4"
  xdotool keydown alt key F4 keyup alt
  wait_for_exit "$pid" 20
  [[ $code == 0 ]] || fail "expected the game to end with 0 after Alt+F4, got $code"
  ;;

windows_settings_start_the_linux_game)
  native zandor
  dir=$(unpack game)
  save_with_windows_config "$dir"
  cp -r "$ZANDOR_NATIVE_RUN_DIR/zandor" "$dir/"
  play_until_escape "$dir" ./zandor
  ;;

linux_settings_start_the_windows_game)
  native zandorconfig
  dir=$(unpack game)
  cp "$ZANDOR_NATIVE_RUN_DIR/zandorconfig" "$dir/"
  step="native config tool saves"
  start "$dir" ./zandorconfig
  pid=$last_pid
  if ! wait_for_x_window "Tidra Zandor Config" 30 "$pid"; then
    if grep -q "^DialogBoxIndirectParamA is not implemented" "$dir/output.log"; then
      skip "the Linux layer's dialog manager is not built yet"
    fi
    fail "expected the native window \"Tidra Zandor Config\", got none: $(tail -3 "$dir/output.log")"
  fi
  focus "Tidra Zandor Config"
  xdotool key space
  wait_for_exit "$pid" 15
  [[ $code == 0 ]] || fail "expected zandorconfig to end with 0 after Save, got $code"
  [[ -s $dir/d3d.ini ]] || fail "expected a d3d.ini from the native config tool, got none"
  play_until_escape "$dir" zandor.exe
  ;;

# Wine's own dialog manager on the tool's template: the order Tab walks (group boxes with a tab
# stop included), the arrows walking every control of a group (push buttons, check boxes,
# frames, labels) but not out of a list, Space on a check box, and Enter and Escape ending
# nothing.
config_dialog_keys)
  dir=$(unpack config)
  start "$dir" zandorconfig.exe
  pid=$last_pid
  probe wait "Tidra Zandor Config" 30 >/dev/null || fail "expected the window \"Tidra Zandor Config\", got none"
  focus "Tidra Zandor Config" windows
  # The focused control and the ticks, as "id*" for the focus and "id=0/1" for each box and
  # radio button; group boxes have id 65535.
  state() {
    probe controls "Tidra Zandor Config" | awk -F'|' '
      $6 == 1 { focus = $1 }
      $2 == "Button" && $1 != 65535 && $3 !~ /^(Save|Cancel)$/ { ticks = ticks " " $1 "=" $4 }
      END { print focus "*" ticks }'
  }
  while IFS= read -r row; do
    [[ -n $row && $row != '#'* ]] || continue
    IFS='|' read -r name keys expected <<<"$row"
    step=$name
    # shellcheck disable=SC2086
    [[ -z $keys ]] || xdotool key --delay 100 $keys
    got=$(state)
    [[ $got == "$expected" ]] || fail "after keys \"$keys\": expected \"$expected\", got \"$got\""
  done <"$(dirname "$0")/../data/config_dialog_keys.txt"
  kill -0 "$pid" 2>/dev/null || fail "expected the dialog still open, it ended"
  step="Cancel with the mouse"
  cancel=$(probe controls "Tidra Zandor Config" | awk -F'|' '$1 == 101 {print $9}')
  IFS=, read -r x y w h <<<"$cancel"
  xdotool mousemove $((x + w / 2)) $((y + h / 2)) click 1
  wait_for_exit "$pid" 15
  [[ $code == 0 ]] || fail "expected zandorconfig.exe to end with 0 on Cancel, got $code"
  [[ ! -e $dir/d3d.ini ]] || fail "expected no d3d.ini after Cancel, got one"
  ;;

*)
  fail "unknown case"
  ;;
esac
