#!/usr/bin/env bash
# Builds the web build into build-web/: the models and textures from the native generator
# (build-web/native), then the programs compiled to WebAssembly with Debian's Emscripten
# (build-web/wasm). Installs Emscripten first when it is missing.
#
#   tools/web-build.sh [-j N] [--data DIR]
#
# --data takes the models and textures from a native build's run directory (./test passes
# its own) instead of building the generator in build-web/native.
set -euo pipefail
cd "$(dirname "$0")/.."

jobs=()
data=""
while [[ $# -gt 0 ]]; do
  case "$1" in
    -j) jobs=(-j "$2"); shift 2 ;;
    --data) data=$(realpath "$2"); shift 2 ;;
    *) echo "unknown option: $1" >&2; exit 2 ;;
  esac
done

mapfile -t packages < <(cat tools/build-packages.txt tools/web-packages.txt)
tools/install-deps.sh "${packages[@]}"
# Debian's Emscripten runs its optimizer on Debian's own node modules (acorn).
export NODE_PATH=/usr/share/nodejs

if [[ -z $data ]]; then
  echo "== web build: the assets, from the native generator"
  cmake -S . -B build-web/native -G Ninja -DCMAKE_BUILD_TYPE=Release -DZANDOR_TESTS=OFF >/dev/null
  cmake --build build-web/native "${jobs[@]}" --target game_assets
  data=$PWD/build-web/native/run
fi

echo "== web build: WebAssembly"
emcmake cmake -S . -B build-web/wasm -G Ninja -DCMAKE_BUILD_TYPE=Release -DZANDOR_WERROR=ON \
  -DZANDOR_DATA_DIR="$data" >/dev/null
cmake --build build-web/wasm "${jobs[@]}"
