#!/usr/bin/env bash
# The configure step says what the build needs: without a dependency it fails and names the
# Debian packages; Dear ImGui's backend sources are found under either SDL2 backend name, or
# the configure fails saying where it looked.
#
#   configure_test.sh SOURCE_DIR CASE
set -euo pipefail
source_dir=$1
case_name=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $case_name: $*" >&2; exit 1; }

# Configures into a fresh folder: arguments NAME=VALUE set the environment, the ones after --
# go to cmake. Sets status and output.
configure() {
  local environment=()
  while [[ $# -gt 0 && $1 != -- ]]; do environment+=("$1"); shift; done
  [[ $# -gt 0 ]] && shift
  rm -rf "$work/build"
  status=0
  output=$(env "${environment[@]}" cmake -S "$source_dir" -B "$work/build" "$@" 2>&1) || status=$?
}
expect_failure_naming() {
  ((status != 0)) || fail "configure succeeded; expected it to fail naming \"$1\""
  grep -qF -- "$1" <<<"$(tr -s ' \n' ' ' <<<"$output")" ||
    fail "configure failed without naming \"$1\": $(tail -20 <<<"$output")"
}

mkdir "$work/empty"
case "$case_name" in
  no_libraries)  # pkg-config finds none of SDL2, libepoxy and Dear ImGui
    configure PKG_CONFIG_LIBDIR="$work/empty" PKG_CONFIG_PATH=
    expect_failure_naming "apt-get install libsdl2-dev libepoxy-dev libimgui-dev"
    ;;
  no_imgui_backends)
    configure -- -DZANDOR_IMGUI_BACKENDS="$work/empty"
    expect_failure_naming "Dear ImGui's SDL2 and OpenGL 3 backend sources are not found"
    expect_failure_naming "$work/empty"
    ;;
  imgui_backends_by_later_names)  # imgui_impl_sdl2.cpp, as Dear ImGui names it from 1.87 on
    configure
    ((status == 0)) || fail "the ordinary configure failed: $(tail -20 <<<"$output")"
    found=$(sed -n 's/^-- Dear ImGui backends: //p' <<<"$output")
    sdl=${found%%, *}
    [[ -f $sdl ]] || fail "the ordinary configure names no SDL2 backend: $output"
    mkdir "$work/later"
    cp "$sdl" "$work/later/imgui_impl_sdl2.cpp"
    cp "$(dirname "$sdl")/imgui_impl_opengl3.cpp" "$work/later/"
    configure -- -DZANDOR_IMGUI_BACKENDS="$work/later"
    ((status == 0)) || fail "configure failed with the backends in $work/later: $(tail -20 <<<"$output")"
    grep -qF -- "-- Dear ImGui backends: $work/later/imgui_impl_sdl2.cpp, $work/later/imgui_impl_opengl3.cpp" <<<"$output" ||
      fail "the backends in $work/later were not the ones taken: $(grep -F 'Dear ImGui' <<<"$output")"
    ;;
  *) fail "unknown case" ;;
esac
echo "$case_name: as expected"
