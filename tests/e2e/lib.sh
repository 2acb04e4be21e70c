# Helpers for the end-to-end tests: run a real program in a fresh directory on an X server of
# the test's own, drive it with synthetic input and judge it from outside, by window
# titles, screenshots, files, exit codes and the process's memory. Sourced by each test.

set -euo pipefail

# A failure names the context a test set (e2e_context="cycle 7"), if any.
e2e_fail() { echo "FAIL: ${e2e_context:+$e2e_context: }$*" >&2; exit 1; }
e2e_skip() { echo "SKIP: $*"; exit 77; }
e2e_note() { echo "$*"; }

[[ -n ${DISPLAY:-} ]] || e2e_skip "no DISPLAY: run through ./test, which starts an Xvfb"
command -v xdotool >/dev/null || e2e_skip "xdotool is not installed"
command -v import >/dev/null || e2e_skip "ImageMagick is not installed"
export SDL_AUDIODRIVER=dummy

app_pid=
helper_pids=()

# Each test runs on an X server of its own, shaped as the one ./test starts, so that tests can
# run side by side without taking the focus or the screen from each other. A test that needs a
# server shaped otherwise starts it before it comes here and says so (e2e_display_ready=1).
e2e_own_display() {
  command -v Xvfb >/dev/null || return 0
  local fd number
  exec {fd}<> <(:)
  Xvfb -displayfd "$fd" -screen 0 1280x1024x24 -nolisten tcp -noreset >/dev/null 2>&1 &
  helper_pids+=($!)
  trap 'e2e_cleanup' EXIT
  read -r -t 10 -u "$fd" number || e2e_fail "Xvfb did not start"
  exec {fd}<&-
  export DISPLAY=":$number"
}
[[ -n ${e2e_display_ready:-} ]] || e2e_own_display

# A fresh working directory holding a copy of the run directory's models/ and textures/ (a
# test may damage its copy); removed on exit together with whatever the test started.
e2e_workdir() {
  local run_dir=$1
  work=$(mktemp -d)
  trap 'e2e_cleanup' EXIT
  [[ -d $run_dir/models ]] && cp -r "$run_dir/models" "$work/"
  [[ -d $run_dir/textures ]] && cp -r "$run_dir/textures" "$work/"
  cd "$work"
}

# The program runs in a session of its own, so that the helper processes it starts (a message
# box runs in a child process) end with it.
e2e_cleanup() {
  [[ -n ${app_pid:-} ]] && kill -KILL -- "-$app_pid" 2>/dev/null || true
  local pid
  for pid in "${helper_pids[@]}"; do kill -KILL "$pid" 2>/dev/null || true; done
  if [[ -n ${work:-} && -z ${E2E_KEEP:-} ]]; then rm -rf "$work"; fi
}

# The mode every test plays in; the adapter offers it on any display of at least 640 x 480.
E2E_WIDTH=640
E2E_HEIGHT=480

# Writes d3d.ini as the config tool would, nineteen values joined by CR LF: the first adapter,
# 640 x 480 at the default rate in X8R8G8B8 with D24X8, linear filtering, every option on,
# high detail, normal waves. Arguments INDEX=VALUE (1-based, in file order) replace values.
e2e_settings() {
  local values=(0 "$E2E_WIDTH" "$E2E_HEIGHT" 0 22 77 1 1 1 0 1 2 1 1 1 1 2048 2048 1) change
  for change in "$@"; do values[$((${change%%=*} - 1))]=${change#*=}; done
  local IFS=$'\n'
  printf '%s' "${values[*]}" | sed 's/$/\r/;$ s/\r$//' >d3d.ini
}

# Starts a program in the working directory; its stderr goes to $work/stderr.txt.
e2e_start() {
  setsid "$@" >"$work/stdout.txt" 2>"$work/stderr.txt" &
  app_pid=$!
}

e2e_running() { [[ -n $app_pid ]] && kill -0 "$app_pid" 2>/dev/null; }

# The visible top-level windows titled exactly $1, one id a line. (xdotool's own search misses
# windows whose title is only given in UTF-8, as the message boxes' are.)
e2e_find_windows() {
  local id
  for id in $(xwininfo -root -children 2>/dev/null |
      awk -v want="\"$1\":" 'index($0, want) && $1 ~ /^0x/ { print $1 }'); do
    xwininfo -id "$id" 2>/dev/null | grep -q 'Map State: IsViewable' && echo "$id"
  done
  return 0
}
e2e_window_count() { e2e_find_windows "$1" | wc -l; }

# Waits up to $2 seconds for a visible window whose title is exactly $1; prints its id.
e2e_wait_window() {
  local title=$1 seconds=$2 id _
  for _ in $(seq $((seconds * 10))); do
    id=$(e2e_find_windows "$title" | head -1)
    [[ -n $id ]] && { echo "$id"; return 0; }
    e2e_running || e2e_fail "the program ended before a window \"$title\" appeared; stderr: $(cat "$work/stderr.txt")"
    sleep 0.1
  done
  e2e_fail "no window \"$title\" within ${seconds}s; windows:
$(xwininfo -root -tree 2>&1 | grep -vE '^ *$' | head -20)
stderr: $(cat "$work/stderr.txt")$(e2e_main_thread)"
}

# Where the program's main thread is, for a failure that finds it stuck; nothing without gdb
# or the right to attach.
e2e_main_thread() {
  command -v gdb >/dev/null && [[ -n $app_pid ]] || return 0
  echo; echo "the program's main thread:"
  timeout 60 gdb -p "$app_pid" -batch -ex "thread apply 1 bt 30" 2>/dev/null | grep -E "^#" | head -30
}

# Waits up to $1 seconds for the program to end and sets exit_code (not in a $(...): only
# this shell can wait for its child).
e2e_wait_exit() {
  local seconds=$1 _
  for _ in $(seq $((seconds * 20))); do
    if ! kill -0 "$app_pid" 2>/dev/null; then
      wait "$app_pid" && exit_code=0 || exit_code=$?
      app_pid=
      return 0
    fi
    sleep 0.05
  done
  e2e_fail "the program still runs after ${seconds}s"
}

# A key held long enough for the game's next pass to see it down, and left up as long before
# the next press, as a player's presses are: 0.3 s, or E2E_HOLD_SECONDS for a slower build.
# e2e_released is the time of the last release, in ns.
e2e_hold=${E2E_HOLD_SECONDS:-0.3}
e2e_press() {
  xdotool keydown "$1"
  sleep "$e2e_hold"
  xdotool keyup "$1"
  e2e_released=$(date +%s%N)
  sleep "$e2e_hold"
}

e2e_click() {
  xdotool mousedown 1
  sleep "$e2e_hold"
  xdotool mouseup 1
  sleep "$e2e_hold"
}

# Presses Escape and waits for the program to end; sets exit_code and quit_ms, the time from
# letting go of the key to the end (the game quits once Escape is let go; see behaviour.md
# "Escape ends the game when it is let go").
e2e_quit_with_escape() {
  xdotool keydown Escape
  sleep "$e2e_hold"
  xdotool keyup Escape
  e2e_released=$(date +%s%N)
  e2e_wait_exit 10
  quit_ms=$((($(date +%s%N) - e2e_released) / 1000000))
}

# Starts the program, which must show one box titled $2 saying $3 (the desktop layer also
# writes every box to stderr as "caption: text"), dismisses it with Return and waits for the
# program to end with exit code $4 (0, the game's, when not given); sets exit_code.
e2e_expect_box() {
  local program=$1 caption=$2 message=$3 expected_exit=${4:-0} box reported
  e2e_start "$program"
  box=$(e2e_wait_window "$caption" 30)
  reported=$(grep -F "$caption: " stderr.txt || true)
  [[ $reported == "$caption: $message" ]] ||
    e2e_fail "expected the box \"$caption: $message\", got \"$reported\"; stderr: $(cat stderr.txt)"
  xdotool windowactivate --sync "$box" 2>/dev/null || xdotool windowfocus --sync "$box"
  e2e_press Return
  e2e_wait_exit 10
  ((exit_code < 128)) || e2e_fail "the program died of signal $((exit_code - 128)) after the box; stderr: $(cat stderr.txt)"
  ((exit_code == expected_exit)) || e2e_fail "the program ended with $exit_code after the box, not $expected_exit; stderr: $(cat stderr.txt)"
  [[ $(e2e_window_count "$caption") -eq 0 ]] || e2e_fail "a box \"$caption\" is still shown"
  [[ $(grep -cE '^(Fatal Error!|Run-Time Error|Reset Error): ' stderr.txt || true) -eq 1 ]] ||
    e2e_fail "more than one box was reported: $(cat stderr.txt)"
}

# Screenshots are kept as PPM: writing a PNG of a game picture takes ImageMagick seconds.
e2e_shot() { import -window root "ppm:$1"; }

e2e_rss_kb() { awk '/^VmRSS:/ { print $2 }' "/proc/$app_pid/status"; }

# Where the full-screen game's back buffer lands on the screen: scaled to the largest 4:3
# rectangle that fits, centred, whatever the mode's own shape (scale_x across, scale_y down).
e2e_screen_geometry() {
  local size
  size=$(xdpyinfo | awk '/dimensions:/ && !seen++ { print $2 }')
  screen_w=${size%x*}
  screen_h=${size#*x}
  read -r scale_x scale_y < <(awk -v sw="$screen_w" -v sh="$screen_h" -v w="$E2E_WIDTH" -v h="$E2E_HEIGHT" \
    'BEGIN { pw = sw; ph = sw * 3 / 4; if (ph > sh) { ph = sh; pw = sh * 4 / 3 }; print pw / w, ph / h }')
}

# Prints "W"x"H"+X+Y, the screen rectangle of a back-buffer rectangle given as X Y W H.
e2e_region() {
  [[ -n ${scale_x:-} ]] || e2e_screen_geometry
  awk -v sx="$scale_x" -v sy="$scale_y" -v sw="$screen_w" -v sh="$screen_h" -v w="$E2E_WIDTH" \
      -v h="$E2E_HEIGHT" -v x="$1" -v y="$2" -v rw="$3" -v rh="$4" 'BEGIN {
    ox = (sw - w * sx) / 2; oy = (sh - h * sy) / 2
    printf "%dx%d+%d+%d\n", rw * sx, rh * sy, ox + x * sx, oy + y * sy }'
}

# Number of pixels of a screenshot's back-buffer rectangle X Y W H that pass every test of
# the list $6: R, G or B (a channel) or MIN (the darkest channel), then > or <, then a percent,
# as in "R>85 B<35". Done with ImageMagick's channel operations, which are quick.
e2e_count() {
  local file=$1 test channel masks=()
  for test in $6; do
    channel=${test%%[<>]*}
    case "$channel" in
      R) masks+=("(" -clone 0 ) ;;
      G) masks+=("(" -clone 1 ) ;;
      B) masks+=("(" -clone 2 ) ;;
      MIN) masks+=("(" -clone 0-2 -evaluate-sequence min ) ;;
      *) e2e_fail "unknown channel in $test" ;;
    esac
    masks+=(-threshold "${test#*[<>]}%")
    [[ $test == *"<"* ]] && masks+=(-negate)
    masks+=(")")
  done
  convert "$file" -crop "$(e2e_region "$2" "$3" "$4" "$5")" +repage -separate "${masks[@]}" \
    -delete 0-2 -evaluate-sequence multiply -format '%[fx:round(mean * w * h)]' info:
}

# Mean brightness (0 to 1) of a whole screenshot.
e2e_mean() { convert "$1" -format '%[fx:mean]' info:; }

# Root-mean-square difference (0 to 1) of two screenshots within back-buffer rectangle X Y W H.
e2e_rmse() {
  local region
  region=$(e2e_region "$3" "$4" "$5" "$6")
  convert "$1" -crop "$region" +repage "$work/rmse-a.ppm"
  convert "$2" -crop "$region" +repage "$work/rmse-b.ppm"
  # compare's exit code says whether the pictures differ; the figure is what counts.
  { compare -metric RMSE "$work/rmse-a.ppm" "$work/rmse-b.ppm" null: 2>&1 || true; } |
    sed -E 's/.*\((.*)\).*/\1/'
}

# What the HUD shows, from a screenshot. The overlay's places on the back buffer: the paused
# sign in the centre (0.1 by 0.05 of the screen), the life icons in the bottom-left corner
# (0.02 of the width each, 0.025 of the height), the title banner across the top.
e2e_paused_sign_pixels() {
  e2e_count "$1" $((E2E_WIDTH * 45 / 100)) $((E2E_HEIGHT * 475 / 1000)) $((E2E_WIDTH / 10)) \
    $((E2E_HEIGHT / 20)) 'MIN>88'
}
e2e_life_pixels() {
  e2e_count "$1" 0 $((E2E_HEIGHT * 975 / 1000)) $((E2E_WIDTH / 10)) $((E2E_HEIGHT * 25 / 1000)) 'MIN>88'
}
e2e_banner_pixels() {  # the banner's gold lettering
  e2e_count "$1" $((E2E_HEIGHT / 10)) $((E2E_WIDTH / 20)) $((E2E_WIDTH - E2E_HEIGHT / 5)) \
    $((E2E_WIDTH / 10)) 'R>85 G>45 G<95 B<35'
}

# What state the screen shows: "paused" (the sign, no lives), "playing" (life icons, no sign)
# or "other" (neither: the title screen, or nothing drawn yet).
e2e_screen_state() {
  local sign lives
  sign=$(e2e_paused_sign_pixels "$1")
  lives=$(e2e_life_pixels "$1")
  # Scenery behind the corner can add a few light pixels; five icons give about 200.
  if ((sign > 100 && lives < 60)); then echo paused
  elif ((lives > 120 && sign < 20)); then echo playing
  else echo other
  fi
}

# Takes screenshots until the screen shows state $1, for up to $2 seconds; the last
# screenshot is left in $work/state.ppm.
e2e_wait_state() {
  local want=$1 seconds=$2 deadline got
  deadline=$(($(date +%s) + seconds))
  while :; do
    e2e_shot "$work/state.ppm"
    got=$(e2e_screen_state "$work/state.ppm")
    [[ $got == "$want" ]] && return 0
    (($(date +%s) >= deadline)) && e2e_fail "the screen did not show \"$want\" within ${seconds}s (shows \"$got\"; sign $(e2e_paused_sign_pixels "$work/state.ppm") px, lives $(e2e_life_pixels "$work/state.ppm") px)"
    e2e_running || e2e_fail "the program ended while waiting for \"$want\"; stderr: $(cat "$work/stderr.txt")"
  done
}

# Starts the game in the working directory with the settings there and waits for its first
# picture.
e2e_start_game() {
  e2e_start "$1"
  game_window=$(e2e_wait_window "Tidra Zandor" 60)
  e2e_wait_first_picture
}

# Waits for the game's first picture (the title screen draws the sky).
e2e_wait_first_picture() {
  local _
  for _ in $(seq 100); do
    e2e_shot "$work/first.ppm"
    [[ $(e2e_mean "$work/first.ppm") > 0.1 ]] && return 0
    e2e_running || e2e_fail "the game ended before drawing; stderr: $(cat "$work/stderr.txt")"
    sleep 0.2
  done
  e2e_fail "the game drew nothing within 20s"
}

# Installs build tree $1 into $work/prefix (sets $prefix), as `cmake --install` does for a user.
e2e_install() {
  prefix="$work/home with space/.local"  # a prefix that desktop entries must quote
  cmake --install "$1" --prefix "$prefix" >"$work/install.log" 2>&1 ||
    e2e_fail "install failed: $(tail -5 "$work/install.log")"
}

# The command line of the Exec key of desktop entry $1, in its group $2 ("Desktop Entry" by
# default, or "Desktop Action NAME"), one argument a line, as a desktop would run it: the
# string value unescaped, then split by the quoting rules of Exec (double quotes, in which \
# escapes " ` $ and \), field codes for files and URLs (none given) dropped, %% a percent sign.
e2e_desktop_exec() {
  local file=$1 group=${2:-Desktop Entry} line value="" argument="" quoted=0 started=0 c i
  line=$(awk -v want="[$group]" '/^\[/ { in_group = ($0 == want) } in_group && /^Exec=/ { sub(/^Exec=/, ""); print; exit }' "$file")
  [[ -n $line ]] || e2e_fail "$file has no Exec key in [$group]"
  for ((i = 0; i < ${#line}; i++)); do  # the string value's own escapes
    c=${line:i:1}
    if [[ $c == \\ ]]; then
      ((++i))
      case "${line:i:1}" in s) c=" " ;; n) c=$'\n' ;; t) c=$'\t' ;; r) c=$'\r' ;; *) c=${line:i:1} ;; esac
    fi
    value+=$c
  done
  emit() {
    ((started)) || return 0
    case "$argument" in %[fFuUdDnNvmik]) ;; *) printf '%s\n' "${argument//%%/%}" ;; esac
    argument="" started=0
  }
  for ((i = 0; i < ${#value}; i++)); do
    c=${value:i:1}
    if ((quoted)); then
      if [[ $c == '"' ]]; then quoted=0
      elif [[ $c == \\ ]]; then ((++i)); argument+=${value:i:1}
      else argument+=$c
      fi
    elif [[ $c == '"' ]]; then quoted=1 started=1
    elif [[ $c == " " ]]; then emit
    else argument+=$c started=1
    fi
  done
  ((quoted == 0)) || e2e_fail "$file: Exec=$line has an unclosed quote"
  emit
}
