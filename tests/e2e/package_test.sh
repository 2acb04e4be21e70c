#!/usr/bin/env bash
# The packages, as a Debian games packager and a Fedora one check them: `cpack -G DEB` builds
# zandor (the programs, amd64) and zandor-data (models and textures, all), laid out as Debian's
# games are, and `cpack -G RPM` one RPM in Fedora's layout. lintian finds nothing in the .deb
# files but the one finding the README names, rpmlint nothing but what its list below explains.
# Depends names the package of every library the programs link, and pulls in every library the
# running game loads. apt installs both packages on this machine; a new player starts the game
# from the installed desktop entry and the settings from its action; purged, nothing of the
# packages is left.
#
#   package_test.sh BUILD_DIRECTORY
source "$(dirname "$0")/lib.sh"
build=$1
here=$(cd "$(dirname "$0")" && pwd)
readme=$here/../../README.md
e2e_workdir "$build/run"
for tool in dpkg-deb lintian rpmbuild rpmlint; do
  command -v $tool >/dev/null || e2e_skip "$tool is not installed (tools/test-packages.txt)"
done
pack=$work/pack
cpack --config "$build/CPackConfig.cmake" -G DEB -B "$pack" >cpack.log 2>&1 ||
  e2e_fail "cpack -G DEB failed: $(tail -5 cpack.log)"
cpack --config "$build/CPackConfig.cmake" -G RPM -B "$pack" >>cpack.log 2>&1 ||
  e2e_fail "cpack -G RPM failed: $(tail -5 cpack.log)"
one_file() {  # the one file matching pattern $1 in $pack
  local files=("$pack"/$1)
  [[ ${#files[@]} -eq 1 && -f ${files[0]} ]] || e2e_fail "expected one $1, got: $(ls "$pack")"
  echo "${files[0]}"
}
deb=$(one_file 'zandor_*_amd64.deb')
data_deb=$(one_file 'zandor-data_*_all.deb')
rpm_file=$(one_file 'zandor-*.x86_64.rpm')

# The control fields: the programs need their own version of the data.
field() { dpkg-deb -f "$1" "$2"; }
version=$(field "$deb" Version)
for check in "$deb Package zandor" "$deb Section games" "$deb Architecture amd64" \
    "$data_deb Package zandor-data" "$data_deb Section games" "$data_deb Architecture all" \
    "$data_deb Version $version"; do
  read -r file name want <<<"$check"
  [[ $(field "$file" "$name") == "$want" ]] || e2e_fail "$(basename "$file"): expected $name $want, got $(field "$file" "$name")"
done
grep -qF "zandor-data (= $version)" <<<"$(field "$deb" Depends)" ||
  e2e_fail "zandor does not depend on zandor-data (= $version): $(field "$deb" Depends)"

# Debian's games layout: commands in /usr/games, the programs under /usr/lib/games, the data
# under /usr/share/games, each package's copyright and changelog in its doc folder.
contents() { dpkg-deb -c "$1" | awk '{ print $6 }'; }
expect_paths() {  # package file $1 holds every path of the rest
  local file=$1 listing path
  listing=$(contents "$file")
  shift
  for path in "$@"; do
    grep -qxF "$path" <<<"$listing" || e2e_fail "$(basename "$file") lacks $path"
  done
}
expect_paths "$deb" ./usr/games/zandor ./usr/games/zandorconfig ./usr/lib/games/zandor/zandor \
  ./usr/lib/games/zandor/zandorconfig ./usr/lib/games/zandor/zandor-message \
  ./usr/share/applications/zandor.desktop ./usr/share/applications/zandorconfig.desktop \
  ./usr/share/icons/hicolor/256x256/apps/zandor.png ./usr/share/metainfo/zandor.metainfo.xml \
  ./usr/share/man/man6/zandor.6.gz ./usr/share/man/man6/zandorconfig.6.gz \
  ./usr/share/doc/zandor/copyright ./usr/share/doc/zandor/changelog.Debian.gz
expect_paths "$data_deb" ./usr/share/games/zandor/models/Arena.x ./usr/share/games/zandor/textures/DIRT.bmp \
  ./usr/share/doc/zandor-data/copyright ./usr/share/doc/zandor-data/changelog.Debian.gz
misplaced=$(grep '^\./usr/\(games\|lib\|bin\)/' <<<"$(contents "$data_deb")" || true)
[[ -z $misplaced ]] || e2e_fail "zandor-data holds programs: $misplaced"
misplaced=$(grep '/models/\|/textures/' <<<"$(contents "$deb")" || true)
[[ -z $misplaced ]] || e2e_fail "zandor holds data: $misplaced"

# lintian: the one finding the README's packaging section names and explains, none other.
allowed_lintian=malformed-contact
grep -qF "$allowed_lintian" "$readme" || e2e_fail "the README does not name the lintian finding $allowed_lintian"
lintian --pedantic --display-info --fail-on none "$deb" "$data_deb" >lintian.txt 2>lintian-stderr.txt ||
  e2e_fail "lintian could not check the packages: $(cat lintian-stderr.txt)"
findings=$(grep -E '^[EW]: ' lintian.txt | grep -vE "^E: zandor(-data)?: $allowed_lintian " || true)
[[ -z $findings ]] || e2e_fail "lintian: $findings"

# The RPM: Fedora's layout, and rpmlint under Fedora's rules for man pages (gzip) and licence
# names (SPDX).
rpm_paths=$(rpm -qlp "$rpm_file")
for path in /usr/bin/zandor /usr/bin/zandorconfig /usr/libexec/zandor/zandor /usr/libexec/zandor/zandorconfig \
    /usr/libexec/zandor/zandor-message /usr/share/zandor/models/Arena.x /usr/share/zandor/textures/DIRT.bmp \
    /usr/share/applications/zandor.desktop /usr/share/metainfo/zandor.metainfo.xml \
    /usr/share/man/man6/zandor.6.gz /usr/share/doc/zandor/copyright /usr/share/doc/zandor/changelog.gz; do
  grep -qxF "$path" <<<"$rpm_paths" || e2e_fail "the RPM lacks $path"
done
misplaced=$(grep '^/usr/games\|^/usr/share/games\|^/usr/share/lintian' <<<"$rpm_paths" || true)
[[ -z $misplaced ]] || e2e_fail "the RPM holds Debian's places: $misplaced"
grep -qx 'Exec=/usr/bin/zandor' <(rpm2cpio "$rpm_file" | cpio -i --quiet --to-stdout ./usr/share/applications/zandor.desktop) ||
  e2e_fail "the RPM's entry does not start /usr/bin/zandor"
# Its %changelog is the game's changelog, entry by entry.
rpm_changelog=$(rpm -qp --changelog "$rpm_file")
[[ $(head -1 <<<"$rpm_changelog") =~ ^\*\ [A-Z][a-z]{2}\ [A-Z][a-z]{2}\ [0-9]{1,2}\ [0-9]{4}\ .*\ -\ ${version}$ ]] ||
  e2e_fail "the RPM's changelog does not open with an entry of $version: $(head -1 <<<"$rpm_changelog")"
[[ $(grep -c '^- ' <<<"$rpm_changelog") -eq $(dpkg-deb --fsys-tarfile "$deb" | tar -xO ./usr/share/doc/zandor/changelog.Debian.gz | zcat | grep -c '^  \* ') ]] ||
  e2e_fail "the RPM's changelog holds other items than the Debian one: $rpm_changelog"
cat >rpmlint.toml <<'EOF'
CompressExtension = "gz"
ValidLicenses = ["MIT"]
EOF
rpmlint -c rpmlint.toml "$rpm_file" >rpmlint.txt 2>&1 || true
grep -q 'packages.*checked' rpmlint.txt || e2e_fail "rpmlint did not run: $(cat rpmlint.txt)"
# Expected: no signature (packages are signed where they are published), no URL (the project
# has no web page yet), and Debian's rpmlint 2.4 missing the man pages of both commands (it
# files man pages under their section, 6, not their name).
rpm_findings=$(grep -E ': [EW]: ' rpmlint.txt |
  grep -vE ': (E: no-signature|W: no-url-tag|W: no-manual-page-for-binary (zandor|zandorconfig))$' || true)
[[ -z $rpm_findings ]] || e2e_fail "rpmlint: $rpm_findings"

# Depends names the package of every library the programs link, as this machine has them, and
# libgl1, whose libGL.so.1 SDL and libepoxy open at run time.
root=$work/root
dpkg-deb -x "$deb" "$root"
dpkg-deb -x "$data_deb" "$root"
names() { field "$deb" "$1" | tr ',|' '\n\n' | sed 's/^ *//; s/[ (].*//' | grep .; }  # of a relation field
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
depends_on libgl1 || e2e_fail "Depends lacks libgl1: $(field "$deb" Depends)"
for program in zandor zandorconfig zandor-message; do
  for library in $(readelf -d "$root/usr/lib/games/zandor/$program" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p'); do
    file=$(ldd "$root/usr/lib/games/zandor/$program" | awk -v l="$library" '$1 == l { print $3 }')
    [[ -n $file ]] || e2e_fail "$program: $library is not found on this machine"
    package=$(owner "$file")
    [[ -n $package ]] || e2e_fail "$program: no package holds $file"
    depends_on "$package" || e2e_fail "$program links $library from $package, which Depends lacks: $(field "$deb" Depends)"
  done
done

# Unpacked anywhere, the launcher finds its programs and data; the running game's libraries
# all come with the package: each one's package is among those Depends pulls in, directly or
# through their own dependencies, or is recommended (libepoxy looks for libEGL.so.1 even on
# X11, and goes on without it).
grep -qx 'Exec=/usr/games/zandor' "$root/usr/share/applications/zandor.desktop" ||
  e2e_fail "the packaged entry does not start /usr/games/zandor: $(grep ^Exec "$root/usr/share/applications/zandor.desktop")"
export XDG_DATA_HOME=$work/data HOME=$work/home
mkdir -p "$XDG_DATA_HOME/zandor" "$HOME"
(cd "$XDG_DATA_HOME/zandor" && e2e_settings)
e2e_start_game "$root/usr/games/zandor"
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
    e2e_fail "the game loaded $file from $package, which Depends does not pull in: $(field "$deb" Depends)"
done
e2e_quit_with_escape
[[ $exit_code -eq 0 ]] || e2e_fail "expected exit code 0 after Escape, got $exit_code; stderr: $(cat stderr.txt)"
unset XDG_DATA_HOME
story="$(basename "$deb") and $(basename "$data_deb"), $(basename "$rpm_file"); lintian: $(grep -c '^[EWI]: ' lintian.txt) findings with --pedantic, all but $allowed_lintian information; rpmlint: $(grep -cE ': [EW]: ' rpmlint.txt) expected findings; the unpacked game's $(wc -w <<<"$loaded") libraries all come with the package"

# Installed by apt on this machine, then purged. Only where we may, and never over a zandor a
# user installed: that one is not ours to remove.
if [[ $(id -u) -eq 0 ]]; then
  as_root=()
elif sudo -n true 2>/dev/null; then
  as_root=(sudo -n)
else
  e2e_note "$story; not installed: neither root nor sudo without a password"
  exit 0
fi
# Two test runs on one machine take turns; dpkg's own lock is waited for, not failed on.
exec {lock}>"${TMPDIR:-/tmp}/zandor-package-test.lock"
flock -w 600 "$lock" || e2e_fail "another package test held the lock for 10 minutes"
# The packages dpkg knows as installed, or as half installed, or with files left.
known() { dpkg-query -W -f='${Package} ${db:Status-Abbrev}\n' zandor zandor-data 2>/dev/null | awk 'substr($2, 2, 1) != "n" { print $1 }' || true; }
if [[ -n $(known) ]]; then
  e2e_note "$story; not installed: a zandor package is already installed on this machine"
  exit 0
fi
apt_get() { DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get -o DPkg::Lock::Timeout=300 -y -qq "$@"; }
purge() { apt_get purge zandor zandor-data >>"$work/apt.log" 2>&1; }
trap 'purge || true; e2e_cleanup' EXIT
apt_get install --no-install-recommends "$deb" "$data_deb" >"$work/apt.log" 2>&1 ||
  e2e_fail "apt could not install the packages: $(tail -5 "$work/apt.log")"
installed_files=$(dpkg -L zandor zandor-data)

# A new player: from the installed entries, as the first start from the menu is tested.
for case in xdg_data_home settings_action; do
  bash "$here/first_run_test.sh" "$case" --installed /usr >"$work/first_run.txt" 2>&1 ||
    e2e_fail "the installed packages, $case: $(cat "$work/first_run.txt")"
done

purge || e2e_fail "apt could not purge the packages: $(tail -5 "$work/apt.log")"
trap 'e2e_cleanup' EXIT
[[ -z $(known) ]] || e2e_fail "dpkg still knows the packages: $(known)"
left=""
while read -r path; do
  # The folders of the file system and of other packages stay; what was ours goes.
  [[ -d $path ]] && dpkg -S "$path" >/dev/null 2>&1 && continue
  [[ -e $path || -L $path ]] && left+="$path "
done <<<"$installed_files"
[[ -z $left ]] || e2e_fail "purged, the packages left: $left"
e2e_note "$story; apt installed both, the first start from the menu and the entry's Settings action worked, purge left nothing"
