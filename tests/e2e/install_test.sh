#!/usr/bin/env bash
# The installed tree as a user gets it: `cmake --install BUILD --prefix P`, P a ~/.local under
# a home with a space in its name, lays out the launchers in bin/, the programs in
# libexec/zandor/, their data in share/zandor/, the desktop entries, the icon, the metainfo,
# the man pages and the licence; the game started by the desktop (`gio launch`) from its
# installed entry runs for the user in $XDG_DATA_HOME/zandor with the shared data linked there,
# and ends with Escape.
#
#   install_test.sh BUILD_DIRECTORY
source "$(dirname "$0")/lib.sh"
build=$1
e2e_workdir "$build/run"
e2e_install "$build"

programs=$prefix/libexec/zandor
for file in bin/zandor bin/zandorconfig libexec/zandor/zandor libexec/zandor/zandorconfig libexec/zandor/zandor-message; do
  [[ -x $prefix/$file ]] || e2e_fail "expected an executable $file in the installed tree"
done
for program in zandor zandorconfig zandor-message; do
  head -c 4 "$programs/$program" | grep -q ELF || e2e_fail "libexec/zandor/$program is not a program"
done
for program in zandor zandorconfig; do
  head -1 "$prefix/bin/$program" | grep -q '^#!/bin/sh' || e2e_fail "bin/$program is not the launcher"
done
# Debian's games layout is for /usr alone.
for path in games lib/games share/games share/lintian share/zandor/zandor; do
  [[ ! -e $prefix/$path ]] || e2e_fail "a ~/.local install has $path, which belongs to other layouts"
done
for file in copyright changelog.gz; do
  [[ -s $prefix/share/doc/zandor/$file ]] || e2e_fail "no share/doc/zandor/$file"
done
zcat "$prefix/share/doc/zandor/changelog.gz" | head -1 | grep -q "^zandor (" ||
  e2e_fail "the changelog does not start with an entry of zandor"
# The prefix /usr gets Debian's games layout, as the Debian packages have it.
DESTDIR=$work/usr-root cmake --install "$build" --prefix /usr >"$work/install-usr.log" 2>&1 ||
  e2e_fail "install into /usr failed: $(tail -5 "$work/install-usr.log")"
for file in games/zandor games/zandorconfig lib/games/zandor/zandor lib/games/zandor/zandor-message \
    share/games/zandor/models/Arena.x share/doc/zandor-data/copyright share/doc/zandor/changelog.Debian.gz; do
  [[ -e $work/usr-root/usr/$file ]] || e2e_fail "an install into /usr lacks /usr/$file"
done
grep -qx 'Exec=/usr/games/zandor' "$work/usr-root/usr/share/applications/zandor.desktop" ||
  e2e_fail "an install into /usr: $(grep '^Exec=' "$work/usr-root/usr/share/applications/zandor.desktop")"
[[ ! -e $work/usr-root/usr/bin ]] || e2e_fail "an install into /usr has /usr/bin: $(ls "$work/usr-root/usr/bin")"

models=$(ls "$prefix/share/zandor/models" | wc -l)
textures=$(ls "$prefix/share/zandor/textures" | wc -l)
[[ $models -eq 7 && $textures -eq 34 ]] || e2e_fail "expected 7 models and 34 textures, got $models and $textures"

# Desktop entries: valid, starting the installed launchers by their full path, quoted for the
# spaces in it; the game's entry has the settings as its action, and the config tool's entry
# is placed with the settings, not with the games.
expect_exec() {  # entry $1, group $2, launcher $3
  local got
  got=$(e2e_desktop_exec "$1" "$2")
  [[ $got == "$3" ]] || e2e_fail "$(basename "$1") [$2]: expected the command \"$3\", got \"$got\" from $(grep '^Exec=' "$1")"
}
for program in zandor zandorconfig; do
  entry=$prefix/share/applications/$program.desktop
  [[ -f $entry ]] || e2e_fail "no desktop entry $program.desktop"
  if command -v desktop-file-validate >/dev/null; then
    problems=$(desktop-file-validate "$entry" 2>&1 || true)
    [[ -z $problems ]] || e2e_fail "$program.desktop: $problems"
  fi
  grep -qxF "Exec=\"$prefix/bin/$program\"" "$entry" ||
    e2e_fail "$program.desktop: expected Exec=\"$prefix/bin/$program\", got $(grep '^Exec=' "$entry")"
  expect_exec "$entry" "Desktop Entry" "$prefix/bin/$program"
  grep -qxF "TryExec=$prefix/bin/$program" "$entry" || e2e_fail "$program.desktop: got $(grep '^TryExec=' "$entry")"
  grep -qx 'Icon=zandor' "$entry" || e2e_fail "$program.desktop does not name the zandor icon"
done
game_entry=$prefix/share/applications/zandor.desktop
config_entry=$prefix/share/applications/zandorconfig.desktop
grep -qx 'Actions=settings;' "$game_entry" || e2e_fail "zandor.desktop: expected Actions=settings;, got $(grep '^Actions=' "$game_entry")"
expect_exec "$game_entry" "Desktop Action settings" "$prefix/bin/zandorconfig"
categories=$(sed -n 's/^Categories=//p' "$config_entry")
[[ ";$categories" == *";Settings;"* && ";$categories" != *";Game;"* ]] ||
  e2e_fail "zandorconfig.desktop: expected the Settings category and not Game, got Categories=$categories"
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

# A returning player: d3d.ini is in their directory; the desktop starts the game from its
# entry, which starts there at once.
export XDG_DATA_HOME=$work/data HOME=$work/home
mkdir -p "$XDG_DATA_HOME/zandor" "$HOME"
(cd "$XDG_DATA_HOME/zandor" && e2e_settings)
command -v gio >/dev/null || e2e_skip "gio (libglib2.0-bin) is not installed"
(cd "$HOME" && gio launch "$game_entry") >"$work/gio.txt" 2>&1 ||
  e2e_fail "gio launch $game_entry failed: $(cat "$work/gio.txt")"
# The desktop's child is not ours to wait for: the game is found by its program file.
for _ in $(seq 100); do
  for exe in /proc/[0-9]*/exe; do
    [[ $(readlink "$exe" 2>/dev/null) == "$programs/zandor" ]] && { app_pid=${exe//[^0-9]/}; break 2; }
  done
  sleep 0.1
done
[[ -n $app_pid ]] || e2e_fail "gio launch started no game; it said: $(cat "$work/gio.txt")"
helper_pids+=("$app_pid")
game_window=$(e2e_wait_window "Tidra Zandor" 60)
e2e_wait_first_picture
player=$XDG_DATA_HOME/zandor
for data in models textures; do
  [[ $(readlink -f "$player/$data") == "$(readlink -f "$prefix/share/zandor/$data")" ]] ||
    e2e_fail "expected $data linked to the shared data, got $(ls -ld "$player/$data")"
done
[[ $(readlink "/proc/$app_pid/cwd") == "$player" ]] ||
  e2e_fail "expected the game to run in $player, it runs in $(readlink "/proc/$app_pid/cwd")"
e2e_press Escape
for _ in $(seq 100); do
  [[ -e /proc/$app_pid ]] || break
  sleep 0.1
done
[[ ! -e /proc/$app_pid ]] || e2e_fail "the game still runs 10 s after Escape"
app_pid=
e2e_note "installed tree complete under a prefix with spaces; gio launch of the entry (Exec=$(sed -n "s/^Exec=//p" "$game_entry" | head -1)) ran the game in \$XDG_DATA_HOME/zandor with the data linked, Escape ended it"
