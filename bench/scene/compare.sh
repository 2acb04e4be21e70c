#!/usr/bin/env bash
# The native build against the Windows builds under Wine, on this machine, in a private Xvfb
# and a Wine session of its own: the same scene from the same d3d.ini, timed by
# zandor-scene-run, and the first drawn frame of each side by side.
#
#   bench/scene/compare.sh [runs]     (default 3 runs of each; median reported)
#
# Needs build-test (the native build, with models/ and textures/) and build-x86_64-w64 and
# build-i686-w64 (./test --windows makes all three); ZANDOR_NATIVE_BUILD and
# ZANDOR_WINDOWS_BUILDS (two folders, space-separated) name others (./benchmark passes its
# Release builds). Prints the table rows for docs/benchmarks.md and writes
# docs/wine-scene-native.png, docs/wine-scene-wine.png and docs/wine-scene-difference.png.
set -euo pipefail
cd "$(dirname "$0")/../.."

runs=${1:-3}
frames=300
native=${ZANDOR_NATIVE_BUILD:-build-test}
read -r -a windows_builds <<<"${ZANDOR_WINDOWS_BUILDS:-build-x86_64-w64 build-i686-w64}"

# The `wine` command prefers Wine's 32-bit loader, which a kernel without 32-bit support cannot
# start: there the 64-bit loader runs the 64-bit build alone.
wine=(wine)
if ! wine --version >/dev/null 2>&1 && /usr/lib/wine/wine64 --version >/dev/null 2>&1; then
  wine=(/usr/lib/wine/wine64)
  export WINELOADER=/usr/lib/wine/wine64
  echo "32-bit programs do not run here: the 32-bit build is left out" >&2
  windows_builds=("${windows_builds[0]}")
fi

for needed in "$native/bench/scene/zandor-scene-run" "$native/run/models" \
              "${windows_builds[@]/%//zandor-scene-run.exe}"; do
  [[ -e $needed ]] || { echo "missing $needed: run ./test --windows first" >&2; exit 1; }
done

work=$(mktemp -d)
exec {displayfd}<> <(:)
Xvfb -displayfd "$displayfd" -screen 0 1280x1024x24 -nolisten tcp -noreset >/dev/null 2>&1 &
xvfb_pid=$!
export WINEPREFIX=$work/prefix WINEDEBUG=-all
cleanup() {
  wineserver -k 2>/dev/null || true
  kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
read -r -t 10 -u "$displayfd" display || { echo "Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$display" SDL_AUDIODRIVER=dummy
mkdir -p "$WINEPREFIX"
wineserver -p </dev/null >/dev/null 2>&1
WINEDLLOVERRIDES="mscoree=;mshtml=" "${wine[@]}" wineboot -i </dev/null >/dev/null 2>&1

# What the Windows config tool saves for Wine's adapter on this screen, which the native
# device takes as well: 1280 by 1024, X8R8G8B8 with D24S8, linear filtering, hardware vertex
# processing, mip-mapping, environment mapping, high detail, normal waves.
settings=$'0\r\n1280\r\n1024\r\n0\r\n22\r\n77\r\n1\r\n1\r\n1\r\n0\r\n1\r\n2\r\n1\r\n1\r\n1\r\n1\r\n16384\r\n16384\r\n1'

# A folder with one program, the data and the settings; prints its path.
folder() {
  local dir=$work/$1-$2
  rm -rf "$dir"
  mkdir -p "$dir"
  cp "$3" "$dir/"
  cp -r "$native/run/models" "$native/run/textures" "$dir/"
  printf '%s' "$settings" >"$dir/d3d.ini"
  echo "$dir"
}

# Runs the program of $1 ("native" or a Windows build) in a folder of its own with the
# arguments that follow; prints the launch time in Unix milliseconds, then its results.
run_scene() {
  local side=$1 dir program
  shift
  if [[ $side == native ]]; then
    dir=$(folder native "$RANDOM" "$native/bench/scene/zandor-scene-run")
    program=(./zandor-scene-run)
  else
    dir=$(folder "$side" "$RANDOM" "$side/zandor-scene-run.exe")
    program=("${wine[@]}" zandor-scene-run.exe)
  fi
  local launched
  launched=$(date +%s%3N)
  (cd "$dir" && timeout 300 "${program[@]}" "$@" </dev/null >/dev/null 2>&1) || {
    echo "zandor-scene-run failed on $side" >&2
    exit 1
  }
  echo "launched $launched"
  cat "$dir/scene_run.txt"
}

median() { sort -g | awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }

# One Windows program kept running meanwhile (the probe, waiting for a window that never
# comes), so that the Wine session stays up between the runs, as it does while a player has
# another Windows program open; the start-up from no running session is measured on its own.
("${wine[@]}" "${windows_builds[0]}/win32_probe.exe" wait "no such window" 3600 </dev/null >/dev/null 2>&1 &)
sides=(native "${windows_builds[@]}")
for side in "${sides[@]}"; do
  : >"$work/$side.fps"; : >"$work/$side.cpu"; : >"$work/$side.start"; : >"$work/$side.rss"
  # A first run unmeasured: a player's machine has started the programs before.
  run_scene "$side" frames 2 >/dev/null
done
# The sides take turns, so that a change in the machine's load falls on all of them.
for _ in $(seq "$runs"); do
  for side in "${sides[@]}"; do
    run_scene "$side" frames "$frames" | awk -v dir="$work" -v side="$side" '
      { v[$1] = $2 }
      END {
        print v["frames"] / v["seconds"] >> (dir "/" side ".fps")
        print 1000 * v["cpu_seconds"] / v["frames"] >> (dir "/" side ".cpu")
        print v["first_present_unix_ms"] - v["launched"] >> (dir "/" side ".start")
        print v["peak_rss_kib"] / 1024 >> (dir "/" side ".rss")
      }'
  done
done
# From no running Wine session: the server and Wine's own processes start first.
for side in "${windows_builds[@]}"; do
  : >"$work/$side.cold"
  for _ in $(seq "$runs"); do
    wineserver -k 2>/dev/null || true
    wineserver -w
    wineserver -p </dev/null >/dev/null 2>&1
    run_scene "$side" frames 2 | awk '{ v[$1] = $2 } END { print v["first_present_unix_ms"] - v["launched"] }' \
      >>"$work/$side.cold"
  done
done
cp "$work/native.start" "$work/native.cold"
declare -A result
for side in "${sides[@]}"; do
  for metric in fps cpu start cold rss; do
    result[$side.$metric]=$(median <"$work/$side.$metric")
  done
done

ratio() { awk -v a="$1" -v b="$2" 'BEGIN {printf "%.2f", a / b}'; }
# "64-bit build" for a folder of the x86_64 toolchain, "32-bit build" for i686.
build_name() { case $1 in *x86_64*) echo "64-bit build" ;; *i686*) echo "32-bit build" ;; *) echo "$1" ;; esac; }
header="| measure | native"
rule="|---|---"
for side in "${windows_builds[@]}"; do
  header+=" | $(build_name "$side") under Wine | ratio"
  rule+="|---|---"
done
echo "$header |"
echo "$rule|"
# shellcheck disable=SC2059  # the formats are the fixed ones of the rows below
row() {
  local name=$1 metric=$2 format=$3 better=$4 line
  line="| $name | $(printf "$format" "${result[native.$metric]}")"
  for side in "${windows_builds[@]}"; do
    if [[ $better == higher ]]; then
      line+=" | $(printf "$format" "${result[$side.$metric]}") | $(ratio "${result[native.$metric]}" "${result[$side.$metric]}")"
    else
      line+=" | $(printf "$format" "${result[$side.$metric]}") | $(ratio "${result[$side.$metric]}" "${result[native.$metric]}")"
    fi
  done
  echo "$line |"
}
row "drawn frames per second" fps "%.1f" higher
row "CPU time per drawn frame (ms)" cpu "%.1f" lower
row "start-up to first Present, Wine's session running (ms)" start "%.0f" lower
row "start-up to first Present, no Wine session yet (ms)" cold "%.0f" lower
row "peak resident memory (MiB)" rss "%.0f" lower

# The first drawn frame of each side, the start-up's scene before any time has passed, as
# each device presented it. The native side is read back through Direct3D: its window is made
# full screen only while the first frame is presented, so the screen may still show the old
# size then.
shot() {
  local side=$1 out=$2 dir program
  if [[ $side == native ]]; then
    dir=$(folder native shot "$native/bench/scene/zandor-scene-run")
    program=(./zandor-scene-run)
  else
    dir=$(folder "$side" shot "$side/zandor-scene-run.exe")
    program=("${wine[@]}" zandor-scene-run.exe)
  fi
  (cd "$dir" && exec timeout 300 "${program[@]}" shot </dev/null >/dev/null 2>&1) &
  local pid=$!
  until [[ -e $dir/scene_run.drawn ]]; do
    kill -0 "$pid" 2>/dev/null || { echo "zandor-scene-run shot failed on $side" >&2; exit 1; }
    sleep 0.2
  done
  sleep 1
  import -window root "$work/$side-screen.png"
  touch "$dir/scene_run.read"
  wait "$pid" || { echo "zandor-scene-run shot failed on $side" >&2; exit 1; }
  convert "$dir/scene_run.bmp" -alpha off "$work/$side-readback.png"
  echo "$side: $(convert "$work/$side-readback.png" -format %k info:) colours read back," \
       "$(convert "$work/$side-screen.png" -format %k info:) on the screen"
  # Wine's GetFrontBuffer reads back only black on this display, so its side is taken from
  # the screen, where its window shows that frame full screen.
  if [[ $side == native ]]; then
    cp "$work/$side-readback.png" "$out"
  else
    cp "$work/$side-screen.png" "$out"
  fi
}
shot native "$work/native.png"
shot "${windows_builds[0]}" "$work/wine.png"
# A screen of one colour is no frame of the game (its window was not shown when the screen was
# taken): the pictures of the last good comparison stay.
if [[ $(convert "$work/wine.png" -format %k info:) -le 1 ]]; then
  echo
  echo "The Windows build's first frame was not on the screen when it was taken: no pictures compared."
  exit 0
fi
# Channels within 8 of 255 count as the same; the difference image marks the rest in red.
differing=$(compare -metric AE -fuzz 3% "$work/native.png" "$work/wine.png" \
              -highlight-color red -lowlight-color white "$work/difference.png" 2>&1 || true)
any=$(compare -metric AE "$work/native.png" "$work/wine.png" null: 2>&1 || true)
total=$(identify -format '%[fx:w*h]' "$work/native.png")
percent() { awk -v d="$1" -v t="$total" 'BEGIN {printf "%.0f of %.0f (%.3f %%)", d, t, 100 * d / t}'; }
echo
echo "pixels differing at all: $(percent "$any")"
echo "pixels differing by more than 3 % in a channel: $(percent "$differing")"
# The pictures at half size; the difference at full size, where each marked pixel shows.
for name in native wine; do
  convert "$work/$name.png" -resize 50% "docs/wine-scene-$name.png"
done
cp "$work/difference.png" docs/wine-scene-difference.png
