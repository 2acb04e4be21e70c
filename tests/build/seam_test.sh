#!/usr/bin/env bash
# tools/check-seam.sh on small trees of one file each: every layer's forbidden include is
# reported with its file, the includes allowed on purpose pass, units of game/ that include
# each other round are reported, and the source tree passes.
#
#   seam_test.sh SOURCE_DIR
set -euo pipefail
source_dir=$1
check=$source_dir/tools/check-seam.sh
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

# name | file | include line | pass or fail
cases='
game includes SDL|game/shell/a.cpp|#include <SDL.h>|fail
config includes the desktop layer|config/a.cpp|#include "platform/sdl/sdl_windows.h"|fail
common includes the game|common/a.h|#include "game/shell/app.h"|fail
game includes a Linux-only header|game/world/a.cpp|#include <sys/stat.h>|fail
config includes the game|config/a.cpp|#include "game/world/bat.h"|fail
the API headers include an implementation|platform/include/x.h|#include "platform/fake/fake_core.h"|fail
the double includes the OpenGL device|platform/fake/a.cpp|#include "platform/gl/gl_device.h"|fail
the D3DX loaders include libepoxy|platform/d3dx/a.cpp|  #  include <epoxy/gl.h>|fail
the shared rules include SDL|platform/core/a.cpp|#include <SDL.h>|fail
the shared rules include the double|platform/core/a.cpp|#include "platform/fake/fake_core.h"|fail
the dialog rules include the double|platform/dialog/a.cpp|#include "platform/fake/fake_core.h"|fail
the desktop layer includes the device internals|platform/sdl/a.cpp|#include "platform/gl/gl_state.h"|fail
the device includes the desktop internals|platform/gl/a.cpp|#include "platform/sdl/sdl_windows.h"|fail
the platform includes the settings|platform/dialog/a.cpp|#include "common/settings.h"|fail
the state header includes a folder of the game|game/state/a.h|#include "game/world/bat.h"|fail
the state header includes the config tool|game/state/a.cpp|#include "config/config_tool.h"|fail
the replay tool includes a test header|tools/replay/a.cpp|#include "tests/shell/game_setup.h"|fail
the game speaks the API|game/shell/a.cpp|#include <windows.h>|pass
the game reads the settings|game/shell/a.cpp|#include "common/settings.h"|pass
the state header holds the settings|game/state/a.h|#include "common/settings.h"|pass
the state unit includes its header|game/state/a.cpp|#include "game/state/a.h"|pass
the device maps a window to SDL|platform/gl/a.cpp|#include "platform/sdl/sdl_window_link.h"|pass
the message box writes a dialog template|platform/sdl/a.cpp|#include "common/dialog_template_writer.h"|pass
the double runs the dialog rules|platform/fake/a.cpp|#include "platform/dialog/dialog_model.h"|pass
'
while IFS='|' read -r name file line want; do
  [[ -n $name ]] || continue
  tree=$work/tree
  rm -rf "$tree"
  mkdir -p "$tree/$(dirname "$file")"
  printf '// %s\n%s\n' "$name" "$line" >"$tree/$file"
  status=0
  output=$(bash "$check" "$tree" 2>&1) || status=$?
  if [[ $want == fail ]]; then
    if ((status == 0)) || ! grep -qF "$file:2:" <<<"$output"; then
      echo "FAIL: $name: expected $file:2 to be reported; exit $status: $output" >&2
      failures=$((failures + 1))
    fi
  elif ((status != 0)); then
    echo "FAIL: $name: expected no report; exit $status: $output" >&2
    failures=$((failures + 1))
  fi
done <<<"$cases"

# Each include here is allowed by the layer rules; only the cycle they make is at fault.
tree=$work/tree
rm -rf "$tree"
mkdir -p "$tree/game/world" "$tree/game/shell"
echo '#include "game/shell/controls.h"' >"$tree/game/world/ball.cpp"
echo '#include "game/world/ball.h"' >"$tree/game/shell/controls.cpp"
status=0
output=$(bash "$check" "$tree" 2>&1) || status=$?
if ((status == 0)) || ! grep -q "game/world/ball" <<<"$output" || ! grep -q "game/shell/controls" <<<"$output"; then
  echo "FAIL: two units of game/ including each other: expected both named; exit $status: $output" >&2
  failures=$((failures + 1))
fi

status=0
output=$(bash "$check" "$source_dir" 2>&1) || status=$?
if ((status != 0)); then
  echo "FAIL: the source tree breaks the seam: $output" >&2
  failures=$((failures + 1))
fi
((failures == 0)) || exit 1
echo "seam check: every case as expected, and the source tree passes"
