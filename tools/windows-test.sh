#!/usr/bin/env bash
# The Windows builds, called by ./test after its own stages: cross-compiles both programs for
# 64- and 32-bit Windows into build-x86_64-w64/run and build-i686-w64/run, with the models and
# textures of the native build in build-test/run. With --wine it first installs the toolchain
# and Wine when missing and afterwards runs the programs under Wine (the ctest label "wine" of
# build-test), in the Xvfb that ./test started. Without --wine it does nothing at all unless
# the toolchain is already there.
#
#   tools/windows-test.sh [--wine] [ctest arguments...]
set -euo pipefail
cd "$(dirname "$0")/.."

wine=0
if [[ ${1:-} == --wine ]]; then
  wine=1
  shift
fi
targets=(x86_64 i686)

[[ $wine -eq 0 ]] || tools/install-windows-deps.sh

for target in "${targets[@]}"; do
  if ! command -v "$target-w64-mingw32-g++-posix" >/dev/null; then
    echo "== Windows builds skipped: no $target-w64-mingw32-g++-posix (./test --windows installs it)"
    exit 0
  fi
done

# The models and textures come from the native build, once its generator is in the tree.
data_dir=()
[[ -d build-test/run/models ]] && data_dir=(-DZANDOR_DATA_DIR="$PWD/build-test/run")
run_dirs=()
for target in "${targets[@]}"; do
  echo "== Windows build, $target"
  cmake -S . -B "build-$target-w64" -G Ninja -DCMAKE_BUILD_TYPE=Release -DZANDOR_WERROR=ON \
    -DCMAKE_TOOLCHAIN_FILE="cmake/toolchains/$target-w64-mingw32.cmake" \
    "${data_dir[@]}" >/dev/null
  cmake --build "build-$target-w64"
  # The conformance cases are built only for the runs under Wine (they are no part of the game).
  [[ $wine -eq 0 ]] || cmake --build "build-$target-w64" --target conformance_tests
  run_dirs+=("$PWD/build-$target-w64/run")
done
[[ $wine -eq 1 ]] || exit 0

echo "== Windows programs under Wine"
cmake -S . -B build-test "-DZANDOR_WINDOWS_RUN_DIRS=$(IFS=';'; echo "${run_dirs[*]}")" >/dev/null
cmake --build build-test
ctest --test-dir build-test --output-on-failure -L wine "$@"
