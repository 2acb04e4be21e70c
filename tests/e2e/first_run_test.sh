#!/usr/bin/env bash
# A new player's first start from the desktop menu: the command of the installed desktop entry
# "Tidra Zandor", run for a user who has no d3d.ini yet, opens "Tidra Zandor Config" first;
# "Save" writes d3d.ini into the player's directory, the game then starts full screen and
# Escape ends it with 0. Every later start goes straight to the game with the same file.
# Cases:
#   xdg_data_home       the player's directory is $XDG_DATA_HOME/zandor
#   default_data_home   a user without XDG_DATA_HOME: ~/.local/share/zandor
#   cancel_first        "Cancel" in the config tool ends the start with 0 and no game; the
#                       next start asks again
#   config_entry_first  the player opens "Tidra Zandor Config" from its own entry first: it
#                       saves where the game's entry then reads, and starts no game itself
#   settings_action     the same from the game entry's action "Settings"
#   relative_data_home  a relative XDG_DATA_HOME is ignored, as the base-directory rules say:
#                       ~/.local/share/zandor, nothing made under the folder started in
#   data_home_is_file   an XDG_DATA_HOME that is a file: a box "Tidra Zandor" says which folder
#                       cannot be made and why, the start ends with 1, and nothing else opens
#
#   first_run_test.sh CASE BUILD_DIRECTORY     against `cmake --install` into a temporary prefix
#   first_run_test.sh CASE --installed PREFIX  against an installed tree, e.g. the package's /usr
source "$(dirname "$0")/../config_e2e/config_lib.sh"
case_name=$1
e2e_workdir ""
if [[ $2 == --installed ]]; then
  prefix=$3
else
  e2e_install "$2"
fi
entry=$prefix/share/applications/zandor.desktop
config_entry=$prefix/share/applications/zandorconfig.desktop
for file in "$entry" "$config_entry"; do
  [[ -f $file ]] || e2e_fail "no desktop entry $file"
done

export HOME=$work/home
mkdir -p "$HOME"
case "$case_name" in
  xdg_data_home) export XDG_DATA_HOME=$work/data; player=$XDG_DATA_HOME/zandor ;;
  default_data_home) unset XDG_DATA_HOME; player=$HOME/.local/share/zandor ;;
  cancel_first | config_entry_first | settings_action)
    export XDG_DATA_HOME=$work/data; player=$XDG_DATA_HOME/zandor ;;
  relative_data_home) export XDG_DATA_HOME=data; player=$HOME/.local/share/zandor ;;
  data_home_is_file) export XDG_DATA_HOME=$work/data; echo "not a folder" >"$XDG_DATA_HOME"; player=$XDG_DATA_HOME/zandor ;;
  *) e2e_fail "unknown case $case_name" ;;
esac
settings=$player/d3d.ini

# Starts what the Exec of entry $1 (the game's by default) says in its group $2 (the entry
# itself by default), from the home directory as a desktop does.
start_from_entry() {
  local command file=${1:-$entry}
  mapfile -t command < <(e2e_desktop_exec "$file" "${2:-Desktop Entry}")
  ((${#command[@]} > 0)) || e2e_fail "no command in $file"
  cd "$HOME"
  e2e_start "${command[@]}"
  cd "$work"
}

# The game's window comes to cover the screen (the window is made before the device sets its
# mode), and the game draws into it.
expect_full_screen_game() {
  local size geometry got _
  game_window=$(e2e_wait_window "Tidra Zandor" 60)
  size=$(xdpyinfo | awk '/dimensions:/ && !seen++ { print $2 }')
  for _ in $(seq 100); do
    geometry=$(xwininfo -id "$game_window")
    got=$(awk '/^ *Width:/ { w = $2 } /^ *Height:/ { h = $2 } END { print w "x" h }' <<<"$geometry")
    [[ $got == "$size" ]] && break
    e2e_running || e2e_fail "the game ended before going full screen; stderr: $(cat "$work/stderr.txt")"
    sleep 0.2
  done
  [[ $got == "$size" ]] || e2e_fail "expected the game's window to cover the ${size} screen, it is $got"
  e2e_wait_first_picture
}

# The config tool's dialog comes up while there is no d3d.ini and no game yet.
expect_config_tool() {
  dialog=$(e2e_wait_window "Tidra Zandor Config" 60)
  (($(e2e_window_count "Tidra Zandor") == 0)) || e2e_fail "the game opened before the config tool was done"
  [[ ! -e $settings ]] || e2e_fail "d3d.ini exists before Save"
  config_point 150 193
}

# Save in the dialog writes the player's d3d.ini, nineteen values; sets $saved.
save_in_config_tool() {
  local _ values
  config_click_save
  for _ in $(seq 100); do
    [[ -f $settings ]] && break
    sleep 0.1
  done
  [[ -f $settings ]] || e2e_fail "Save wrote no $settings; the player's directory holds: $(ls -A "$player" 2>&1)"
  saved=$(cd "$player" && config_saved_values)
  read -r -a values <<<"$saved"
  ((${#values[@]} == 19)) || e2e_fail "expected nineteen values in d3d.ini, got ${#values[@]}: $saved"
}

# A first start from the game's entry: the config tool, Save, then the game.
first_start_with_save() {
  start_from_entry
  expect_config_tool
  save_in_config_tool
  expect_full_screen_game
  (($(e2e_window_count "Tidra Zandor Config") == 0)) || e2e_fail "the config tool is still open beside the game"
  e2e_quit_with_escape
  [[ $exit_code -eq 0 ]] || e2e_fail "expected exit code 0 after Escape, got $exit_code; stderr: $(cat stderr.txt)"
}

e2e_context="first start"
case "$case_name" in
  xdg_data_home | default_data_home)
    first_start_with_save
    story="from $(grep '^Exec=' "$entry"): the config tool, Save, the game full screen, Escape 0" ;;
  cancel_first)
    start_from_entry
    expect_config_tool
    config_click_cancel
    e2e_wait_exit 10
    [[ $exit_code -eq 0 ]] || e2e_fail "expected the start to end with 0 after Cancel, got $exit_code; stderr: $(cat stderr.txt)"
    [[ ! -e $settings ]] || e2e_fail "Cancel left a d3d.ini: $(tr -d '\r' <"$settings" | tr '\n' ' ')"
    e2e_context="start after Cancel"
    first_start_with_save
    story="from $(grep '^Exec=' "$entry"): the config tool, Cancel, the start ended with 0 and no game; again: the config tool, Save, the game, Escape 0" ;;
  config_entry_first | settings_action)
    if [[ $case_name == config_entry_first ]]; then
      start_from_entry "$config_entry"
      story="from $(grep '^Exec=' "$config_entry")"
    else
      start_from_entry "$entry" "Desktop Action settings"
      story="from the game entry's action \"Settings\""
    fi
    expect_config_tool
    save_in_config_tool
    e2e_wait_exit 10
    [[ $exit_code -eq 0 ]] || e2e_fail "expected the config tool to end with 0 after Save, got $exit_code; stderr: $(cat stderr.txt)"
    story+=": the config tool, Save, it ended with 0" ;;
  relative_data_home)
    first_start_with_save
    [[ ! -e $HOME/data ]] || e2e_fail "the relative XDG_DATA_HOME was used: $(ls -R "$HOME/data")"
    story="XDG_DATA_HOME=data ignored: the config tool, Save into $player, the game, Escape 0" ;;
  data_home_is_file)
    start_from_entry
    box=$(e2e_wait_window "Tidra Zandor" 30)
    message="Cannot make the folder for your settings, $player: Not a directory."
    reported=$(grep -F "Tidra Zandor: " stderr.txt || true)
    [[ $reported == "Tidra Zandor: $message" ]] ||
      e2e_fail "expected the box \"Tidra Zandor: $message\", got \"$reported\"; stderr: $(cat stderr.txt)"
    (($(e2e_window_count "Tidra Zandor Config") == 0)) || e2e_fail "the config tool opened beside the box"
    xdotool windowactivate --sync "$box" 2>/dev/null || xdotool windowfocus --sync "$box"
    e2e_press Return
    e2e_wait_exit 10
    [[ $exit_code -eq 1 ]] || e2e_fail "expected the start to end with 1 after the box, got $exit_code; stderr: $(cat stderr.txt)"
    (($(e2e_window_count "Tidra Zandor") == 0)) || e2e_fail "a window \"Tidra Zandor\" is still shown after the box"
    e2e_note "$case_name: the box \"$message\", Return, the start ended with 1"
    exit 0 ;;
esac

e2e_context="second start"
start_from_entry
expect_full_screen_game
(($(e2e_window_count "Tidra Zandor Config") == 0)) || e2e_fail "the config tool opened again although d3d.ini exists"
e2e_quit_with_escape
[[ $exit_code -eq 0 ]] || e2e_fail "expected exit code 0 after Escape, got $exit_code; stderr: $(cat stderr.txt)"
[[ $(cd "$player" && config_saved_values) == "$saved" ]] || e2e_fail "d3d.ini changed on the second start"
e2e_context=
e2e_note "$case_name: $story; d3d.ini holds $saved; the next start went to the game at once, full screen, Escape 0"
