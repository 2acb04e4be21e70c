#!/usr/bin/env bash
# Files made to hurt: each case puts one in a fresh folder and checks that the program does
# what it should within a bounded time and writes nothing outside that folder.
#   huge_face      a block_high.x of one face of 200,000 corners on three points: the game
#                  still comes up with its title screen, and Escape ends it with 0
#   huge_textures  every texture a bitmap of one kilobyte that declares 4096 x 4096 texels: the
#                  two fill most of the device's texture memory, the third fits only in a
#                  16-bit format, and the fourth's box ends the start
#   tmp_link       d3d.ini.tmp links to a file in another folder: "Save" writes d3d.ini and
#                  leaves that file as it was
#   tmp_dangling   d3d.ini.tmp links to a name in another folder where nothing is: "Save"
#                  writes d3d.ini and makes nothing there
#   settings_link  d3d.ini links to a file in another folder: "Save" replaces the link by a
#                  file of its own and leaves that file as it was
#
#   hostile_files_test.sh CASE ZANDOR ZANDORCONFIG
source "$(dirname "$0")/../config_e2e/config_lib.sh"
case_name=$1 zandor=$2 zandorconfig=$3

outside_listing() { (cd "$outside" && find . -printf '%p %s %y\n' -type f -exec md5sum {} + | sort); }

# Saves with the config tool over whatever the case left in its folder; the tool must end
# with 0 and leave a d3d.ini that is a file of its own.
save_over() {
  local prepare=$1 before
  e2e_workdir "$(dirname "$zandorconfig")"
  # A folder beside the working one, which nothing may change; removed on exit with it.
  outside=$(mktemp -d)
  trap 'e2e_cleanup; rm -rf "$outside"' EXIT
  "$prepare"
  before=$(outside_listing)
  e2e_start "$zandorconfig"
  dialog=$(e2e_wait_window "Tidra Zandor Config" 60)
  config_point 150 193
  config_click_save
  e2e_wait_exit 10
  [[ $exit_code == 0 ]] || e2e_fail "zandorconfig ended with $exit_code; stderr: $(cat "$work/stderr.txt")"
  [[ -f d3d.ini && ! -L d3d.ini ]] || e2e_fail "d3d.ini is not a file of its own: $(ls -l)"
  [[ $(config_saved_values | wc -w) == 19 ]] || e2e_fail "d3d.ini holds $(config_saved_values)"
  [[ ! -e d3d.ini.tmp && ! -L d3d.ini.tmp ]] || e2e_fail "d3d.ini.tmp was left: $(ls -l)"
  [[ $(outside_listing) == "$before" ]] || e2e_fail "the folder outside changed:
before: $before
after: $(outside_listing)"
}

# Four little-endian bytes as printf escapes.
le32() { printf '\\x%02x\\x%02x\\x%02x\\x%02x' $(($1 & 255)) $(($1 >> 8 & 255)) $(($1 >> 16 & 255)) $(($1 >> 24 & 255)); }

# A 4096 x 4096 RLE8 bitmap of a black palette whose data ends the bitmap at once.
write_huge_bitmap() {
  local offset=$((14 + 40 + 1024))
  {
    printf "BM$(le32 $((offset + 2)))$(le32 0)$(le32 $offset)"
    printf "$(le32 40)$(le32 4096)$(le32 4096)\\x01\\x00\\x08\\x00$(le32 1)$(le32 2)$(le32 0)$(le32 0)$(le32 0)$(le32 0)"
    head -c 1024 /dev/zero
    printf '\x00\x01'
  } >"$1"
}

link_tmp_to_file() { echo "not the settings" >"$outside/victim" && ln -s "$outside/victim" d3d.ini.tmp; }
link_tmp_to_nowhere() { ln -s "$outside/made by the save" d3d.ini.tmp; }
link_settings_to_file() { printf '7' >"$outside/victim" && ln -s "$outside/victim" d3d.ini; }

case "$case_name" in
  huge_face)
    e2e_workdir "$(dirname "$zandor")"
    e2e_settings 12=2
    LC_ALL=C awk -v n=200000 'BEGIN {
      printf "xof 0302txt 0032\nMesh block_high {\n 3;\n 0.0;0.0;0.0;,\n 0.1;0.0;0.0;,\n 0.0;0.1;0.0;;\n 1;\n %d;0", n
      for (i = 1; i < n; i++) printf (i % 2 ? ",1" : ",2")
      printf ";;\n}\n" }' >models/block_high.x
    started=$(date +%s)
    e2e_start_game "$zandor"
    e2e_note "huge_face: the title screen after $(($(date +%s) - started)) s"
    # Every drawn frame draws the face 90 times over, and the game reads the keyboard between
    # frames: Escape is held over a whole frame.
    e2e_hold=5
    e2e_quit_with_escape
    [[ $exit_code == 0 ]] || e2e_fail "the game ended with $exit_code; stderr: $(cat "$work/stderr.txt")"
    ;;
  huge_textures)
    e2e_workdir "$(dirname "$zandor")"
    e2e_settings
    for file in textures/*.bmp; do write_huge_bitmap "$file"; done
    [[ $(stat -c %s textures/LIFE.bmp) -eq 1080 ]] || e2e_fail "the bitmap is $(stat -c %s textures/LIFE.bmp) bytes"
    e2e_expect_box "$zandor" "Fatal Error!" "Create Texture from File DIGITS.bmp Failed.  Check textures are present."
    ;;
  tmp_link) save_over link_tmp_to_file ;;
  tmp_dangling) save_over link_tmp_to_nowhere ;;
  settings_link) save_over link_settings_to_file ;;
  *) e2e_fail "unknown case $case_name" ;;
esac
e2e_note "$case_name: done"
