#!/usr/bin/env bash
# The Debian package: `cpack -G DEB` builds it from the build tree; it names its libraries
# and holds the tree for /usr; unpacked, its launcher starts the game for a user with
# d3d.ini, and the game ends with Escape.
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
for library in libsdl2-2.0-0 libepoxy0 libstdc++6; do
  [[ $(field Depends) == *"$library"* ]] || e2e_fail "Depends lacks $library: $(field Depends)"
done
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
grep -qx 'Exec=/usr/bin/zandor' "$root/usr/share/applications/zandor.desktop" ||
  e2e_fail "the packaged entry does not start /usr/bin/zandor: $(grep ^Exec "$root/usr/share/applications/zandor.desktop")"
export XDG_DATA_HOME=$work/data HOME=$work/home
mkdir -p "$XDG_DATA_HOME/zandor" "$HOME"
(cd "$XDG_DATA_HOME/zandor" && e2e_settings)
e2e_start_game "$root/usr/bin/zandor"
e2e_quit_with_escape
[[ $exit_code -eq 0 ]] || e2e_fail "expected exit code 0 after Escape, got $exit_code; stderr: $(cat stderr.txt)"
e2e_note "$(basename "$deb") ($(stat -c %s "$deb") bytes, Depends: $(field Depends)): unpacked, its launcher started the game, Escape ended it"
