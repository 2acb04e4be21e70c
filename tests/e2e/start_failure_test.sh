#!/usr/bin/env bash
# A start-up that cannot go on: the game shows one box with its caption and message, Return
# dismisses it, and the game ends without writing anything. Each case damages one input in a
# fresh directory; a truncated or garbage data file must read as a missing one, never crash.
#
#   start_failure_test.sh ZANDOR CASE
source "$(dirname "$0")/lib.sh"
zandor=$1
case_name=$2
e2e_workdir "$(dirname "$zandor")"

# Damages file $1 in the way $2 says: missing, truncated (its first half), garbage (as many
# bytes of fixed noise, so every run sees the same bytes) or fifo (a FIFO nobody writes to in
# its place, which a program that opened it as a file would wait on for good).
damage() {
  local file=$1 how=$2 size
  size=$(stat -c %s "$file")
  case "$how" in
    missing) rm "$file" ;;
    truncated) head -c $((size / 2)) "$file" >"$file.part" && mv "$file.part" "$file" ;;
    garbage) LC_ALL=C awk -v n="$size" 'BEGIN { srand(9); for (i = 0; i < n; i++) printf "%c", int(rand() * 256) }' >"$file" ;;
    fifo) rm "$file" && mkfifo "$file" ;;
    *) e2e_fail "unknown damage $how" ;;
  esac
}

texture_message() { echo "Create Texture from File $1 Failed.  Check textures are present."; }

caption="Fatal Error!"
e2e_settings
case "$case_name" in
  no_settings) rm d3d.ini; message="Please run Tidra Zandor Config first." ;;
  settings_fifo) damage d3d.ini fifo; message="Please run Tidra Zandor Config first." ;;
  block_mesh_*) damage models/block_high.x "${case_name#block_mesh_}"; message="Load Block Mesh Failed." ;;
  ball_mesh_*) damage models/ball_high.x "${case_name#ball_mesh_}"; message="Load Ball Mesh Failed." ;;
  arena_*) damage models/Arena.x "${case_name#arena_}"; message="Load Arena Mesh Failed." ;;
  first_texture_*) damage textures/PAUSED.bmp "${case_name#first_texture_}"; message=$(texture_message PAUSED.bmp) ;;
  middle_texture_*) damage textures/WATER2.bmp "${case_name#middle_texture_}"; message=$(texture_message WATER2.bmp) ;;
  camera_texture_*) damage textures/CAMERAS.bmp "${case_name#camera_texture_}"; message=$(texture_message CMAERAS.bmp) ;;
  last_texture_*) damage textures/DIRT.bmp "${case_name#last_texture_}"; message=$(texture_message DIRT.bmp) ;;
  *) e2e_fail "unknown case $case_name" ;;
esac
[[ -f d3d.ini && ! -p d3d.ini ]] && settings_before=$(md5sum d3d.ini)

e2e_expect_box "$zandor" "$caption" "$message"
if [[ -n ${settings_before:-} ]]; then
  [[ $(md5sum d3d.ini) == "$settings_before" ]] || e2e_fail "the game changed d3d.ini"
elif [[ $case_name == settings_fifo ]]; then
  [[ -p d3d.ini ]] || e2e_fail "the game replaced the FIFO d3d.ini"
else
  [[ ! -e d3d.ini ]] || e2e_fail "the game wrote d3d.ini"
fi
e2e_note "$case_name: \"$caption\" box with \"$message\", dismissed with Return, game ended (exit $exit_code)"
