#!/usr/bin/env bash
# The Debian package: `cpack -G DEB` builds it from the build tree; it depends on the package
# of every library the programs link, and what it pulls in holds every library the running
# game loads; it holds the tree for /usr; unpacked, its launcher starts the game for a user
# with d3d.ini, and the game ends with Escape.
#
#   package_test.sh BUILD_DIRECTORY
source "$(dirname "$0")/lib.sh"
build=$1
e2e_workdir "$build/run"
command -v dpkg-deb >/dev/null || e2e_skip "dpkg-deb is not installed"
cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work/pack" >cpack.log 2>&1 ||
  e2e_fail "cpack failed: $(tail -5 cpack.log)"
debs=("$work"/pack/zandor_*.deb)
[[ ${#debs[@]} -eq 1 && -f ${debs[0]} ]] || e2e_fail "expected one zandor_*.deb, got: ${debs[*]}"
deb=${debs[0]}

field() { dpkg-deb -f "$deb" "$1"; }
[[ $(field Package) == zandor ]] || e2e_fail "expected Package zandor, got $(field Package)"
[[ $(field Section) == games ]] || e2e_fail "expected Section games, got $(field Section)"
contents=$(dpkg-deb -c "$deb" | awk '{ print $6 }')
for path in ./usr/bin/zandor ./usr/bin/zandorconfig ./usr/share/zandor/zandor ./usr/share/zandor/zandorconfig \
    ./usr/share/zandor/models/Arena.x ./usr/share/zandor/textures/DIRT.bmp \
    ./usr/share/applications/zandor.desktop ./usr/share/applications/zandorconfig.desktop \
    ./usr/share/icons/hicolor/256x256/apps/zandor.png ./usr/share/metainfo/zandor.metainfo.xml \
    ./usr/share/man/man6/zandor.6.gz ./usr/share/man/man6/zandorconfig.6.gz; do
  grep -qxF "$path" <<<"$contents" || e2e_fail "the package lacks $path"
done

root=$work/root
dpkg-deb -x "$deb" "$root"

# Depends names the package of every library the programs link, as this machine has them, and
# libgl1, whose libGL.so.1 SDL and libepoxy open at run time.
names() { field "$1" | tr ',|' '\n\n' | sed 's/^ *//; s/[ (].*//' | grep .; }  # of a relation field
mapfile -t depends < <(names Depends)
# (grep -q from a here-string: from a pipe, pipefail would count the writer's broken pipe.)
depends_on() { grep -qxF "$1" <<<"$(printf '%s\n' "${depends[@]}")"; }
owner() {  # the package that holds library file $1, with or without /usr in front (usrmerge)
  local candidate found
  for candidate in "$1" "/usr$1" "${1#/usr}"; do
    found=$(dpkg -S "$candidate" 2>/dev/null | head -1 | cut -d: -f1) || true
    [[ -n $found ]] && { echo "$found"; return 0; }
  done
}
depends_on libgl1 || e2e_fail "Depends lacks libgl1: $(field Depends)"
for program in zandor zandorconfig; do
  for library in $(readelf -d "$root/usr/share/zandor/$program" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p'); do
    file=$(ldd "$root/usr/share/zandor/$program" | awk -v l="$library" '$1 == l { print $3 }')
    [[ -n $file ]] || e2e_fail "$program: $library is not found on this machine"
    package=$(owner "$file")
    [[ -n $package ]] || e2e_fail "$program: no package holds $file"
    depends_on "$package" || e2e_fail "$program links $library from $package, which Depends lacks: $(field Depends)"
  done
done

grep -qx 'Exec=/usr/bin/zandor' "$root/usr/share/applications/zandor.desktop" ||
  e2e_fail "the packaged entry does not start /usr/bin/zandor: $(grep ^Exec "$root/usr/share/applications/zandor.desktop")"
export XDG_DATA_HOME=$work/data HOME=$work/home
mkdir -p "$XDG_DATA_HOME/zandor" "$HOME"
(cd "$XDG_DATA_HOME/zandor" && e2e_settings)
e2e_start_game "$root/usr/bin/zandor"

# On a machine without them, installing the package brings every library the running game
# has loaded, the OpenGL driver's included: each one's package is among those Depends pulls
# in, directly or through their own dependencies, or is recommended (libepoxy looks for
# libEGL.so.1 even on X11, and goes on without it).
mapfile -t recommends < <(names Recommends)
pulled_in=$({ apt-cache depends --recurse --no-recommends --no-suggests --no-conflicts --no-breaks \
    --no-replaces --no-enhances "${depends[@]}" 2>/dev/null | grep -v '^[ <]'
  printf '%s\n' "${recommends[@]}"; } | sort -u)
[[ -n $pulled_in ]] || e2e_fail "apt-cache knows none of Depends: ${depends[*]}"
loaded=$(awk '$6 ~ /\.so(\.|$)/ { print $6 }' "/proc/$app_pid/maps" | sort -u)
grep -q '/libGL' <<<"$loaded" || e2e_fail "the drawing game has no libGL loaded: $loaded"
for file in $loaded; do
  package=$(owner "$file")
  [[ -n $package ]] || e2e_fail "the game loaded $file, which no package holds"
  grep -qxF "$package" <<<"$pulled_in" ||
    e2e_fail "the game loaded $file from $package, which Depends does not pull in: $(field Depends)"
done
e2e_quit_with_escape
[[ $exit_code -eq 0 ]] || e2e_fail "expected exit code 0 after Escape, got $exit_code; stderr: $(cat stderr.txt)"
e2e_note "$(basename "$deb") ($(stat -c %s "$deb") bytes, Depends: $(field Depends)): the $(wc -w <<<"$loaded") libraries the game loaded all come with it; unpacked, its launcher started the game, Escape ended it"
