#!/usr/bin/env bash
# The installed tree as a user gets it: `cmake --install BUILD --prefix P` lays out the
# launchers, the programs and their data, the desktop entries, the icon, the metainfo and the
# man pages; the installed game starts for a user in $XDG_DATA_HOME/zandor with the shared
# data linked there, and ends with Escape.
#
#   install_test.sh BUILD_DIRECTORY
source "$(dirname "$0")/lib.sh"
build=$1
e2e_workdir "$build/run"
e2e_install "$build"

for file in bin/zandor bin/zandorconfig share/zandor/zandor share/zandor/zandorconfig; do
  [[ -x $prefix/$file ]] || e2e_fail "expected an executable $file in the installed tree"
done
for program in zandor zandorconfig; do
  head -c 4 "$prefix/share/zandor/$program" | grep -q ELF || e2e_fail "share/zandor/$program is not the program"
  head -1 "$prefix/bin/$program" | grep -q '^#!/bin/sh' || e2e_fail "bin/$program is not the launcher"
done
models=$(ls "$prefix/share/zandor/models" | wc -l)
textures=$(ls "$prefix/share/zandor/textures" | wc -l)
[[ $models -eq 7 && $textures -eq 34 ]] || e2e_fail "expected 7 models and 34 textures, got $models and $textures"

# Desktop entries: valid, starting the installed launchers by their full path.
for program in zandor zandorconfig; do
  entry=$prefix/share/applications/$program.desktop
  [[ -f $entry ]] || e2e_fail "no desktop entry $program.desktop"
  if command -v desktop-file-validate >/dev/null; then
    problems=$(desktop-file-validate "$entry" 2>&1 || true)
    [[ -z $problems ]] || e2e_fail "$program.desktop: $problems"
  fi
  exec_line=$(grep '^Exec=' "$entry")
  [[ $exec_line == "Exec=$prefix/bin/$program" ]] || e2e_fail "$program.desktop: expected Exec=$prefix/bin/$program, got $exec_line"
  grep -qx 'Icon=zandor' "$entry" || e2e_fail "$program.desktop does not name the zandor icon"
done
for size in 16 22 24 32 48 64 128 256; do
  icon=$prefix/share/icons/hicolor/${size}x${size}/apps/zandor.png
  [[ -f $icon ]] || e2e_fail "no ${size}x${size} icon"
  got=$(identify -format '%wx%h %[channels]' "$icon")
  [[ $got == "${size}x${size} srgba" ]] || e2e_fail "icon ${size}x${size}: expected a ${size}x${size} picture with alpha, got $got"
done
metainfo=$prefix/share/metainfo/zandor.metainfo.xml
[[ -f $metainfo ]] || e2e_fail "no metainfo"
if command -v appstreamcli >/dev/null; then
  # The id is a plain name rather than a reversed domain, which is only a warning.
  errors=$(appstreamcli validate --pedantic --no-net "$metainfo" 2>&1 | grep '^E:' || true)
  [[ -z $errors ]] || e2e_fail "metainfo: $errors"
fi
for program in zandor zandorconfig; do
  page=$prefix/share/man/man6/$program.6.gz
  [[ -f $page ]] || e2e_fail "no man page for $program"
  zcat "$page" | grep -q "^\.TH ${program^^} 6" || e2e_fail "$program.6 has no title line"
  if command -v groff >/dev/null; then
    warnings=$(zcat "$page" | groff -man -ww -z 2>&1 || true)
    [[ -z $warnings ]] || e2e_fail "$program.6: $warnings"
  fi
done

# A returning player: d3d.ini is in their directory, the game starts there at once.
export XDG_DATA_HOME=$work/data HOME=$work/home
mkdir -p "$XDG_DATA_HOME/zandor" "$HOME"
(cd "$XDG_DATA_HOME/zandor" && e2e_settings)
e2e_start_game "$prefix/bin/zandor"
player=$XDG_DATA_HOME/zandor
for data in models textures; do
  [[ $(readlink -f "$player/$data") == "$(readlink -f "$prefix/share/zandor/$data")" ]] ||
    e2e_fail "expected $data linked to the shared data, got $(ls -ld "$player/$data")"
done
[[ $(readlink "/proc/$app_pid/cwd") == "$player" ]] ||
  e2e_fail "expected the game to run in $player, it runs in $(readlink "/proc/$app_pid/cwd")"
e2e_quit_with_escape
[[ $exit_code -eq 0 ]] || e2e_fail "expected exit code 0 after Escape, got $exit_code; stderr: $(cat stderr.txt)"
e2e_note "installed tree complete; the installed game ran in \$XDG_DATA_HOME/zandor with the data linked and ended with Escape"
