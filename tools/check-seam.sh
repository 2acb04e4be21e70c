#!/usr/bin/env bash
# The layers' includes go one way. Each rule names folders, the includes they must never have,
# the ones allowed there on purpose, and why; every include line of every C++ file is checked.
# Runs on this source tree, or on the tree given as $1.
#
#   check-seam.sh [ROOT]
set -euo pipefail
tools=$(cd "$(dirname "$0")" && pwd)
cd "${1:-$tools/..}"

violations=0

# The include lines of the C++ files under folders $@, as "file:line:<path>" or "file:line:"path"".
includes() {
  local dir
  for dir in "$@"; do
    [[ -d $dir ]] || continue
    grep -rnE --include='*.cpp' --include='*.h' --include='*.inc' \
      '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"]' "$dir" |
      sed -E 's/^([^:]+:[0-9]+):[[:space:]]*#[[:space:]]*include[[:space:]]*([<"][^>"]*[>"]).*/\1:\2/'
  done
}

# rule FOLDERS FORBIDDEN ALLOWED WHY: an include of FOLDERS whose path matches the extended
# regular expression FORBIDDEN (quotes or angle brackets included) and not ALLOWED is reported.
rule() {
  local folders=$1 forbidden=$2 allowed=$3 why=$4 hits
  # shellcheck disable=SC2086  # the folder list splits on purpose
  hits=$(includes $folders | awk -v bad="$forbidden" -v ok="$allowed" '{
    path = $0; sub(/^[^:]+:[0-9]+:/, "", path)
    if (path ~ bad && (ok == "" || path !~ ok)) print "  " $0 }')
  if [[ -n $hits ]]; then
    echo "$why:" >&2
    echo "$hits" >&2
    violations=$((violations + 1))
  fi
}

desktop='^[<"](SDL|GL/|GLES|EGL/|epoxy/|imgui|backends/|X11/|xcb/|wayland|stb)'

rule "game config common" "$desktop|^[<\"]platform/" "" \
  "game/, config/ and common/ speak only the platform API (platform/include) and the standard library"
rule "game config common" '^<[^>]*/' "" \
  "game/, config/ and common/ include no system header from a folder (those are Linux-only)"
rule "common" '^"(game|config)/' "" "common/ is below both programs"
rule "config" '^"game/' "" "the config tool does not reach into the game"
rule "game" '^"config/' "" "the game does not reach into the config tool"
rule "game/state" '^"(game|config|common)/' '^"(common/settings|game/state/[^"]*)\.h"$' \
  "the game's state is below the game's folders and includes none of them (but for the settings record it holds)"

rule "platform/include" '^"[^"]*/|^<[^>]*/' "" \
  "platform/include holds declarations only: its own headers and the standard library"
rule "platform" '^"(game|config|common|assets|tools)/' '^"common/dialog_template_writer\.h"$' \
  "the platform serves the programs and never includes them (but for the dialog template writer: header-only, the layout DialogBoxIndirectParamA reads, written by the config tool and read by the dialog manager and the message box)"
rule "platform/core platform/dialog platform/d3dx platform/fake" "$desktop|^\"platform/(sdl|gl)/" "" \
  "the shared rules, the dialog rules, the D3DX loaders and the recording double run without SDL, OpenGL or X11"
rule "platform/core" '^"platform/(fake|dialog|d3dx)/' "" "the platform's shared rules sit below its backends"
rule "platform/dialog platform/d3dx" '^"platform/fake/' "" \
  "the dialog rules and the D3DX loaders do not know the recording double"
rule "platform/d3dx" '^"platform/dialog/' "" "the D3DX loaders talk only to the Direct3D 8 interfaces"
rule "platform/sdl" '^"platform/(gl|fake)/|^[<"](GL/|epoxy/)' "" \
  "the desktop layer does not reach the OpenGL device's internals or the double (ImGui's backends bring their own GL)"
rule "platform/gl" '^"platform/(sdl|fake|dialog)/|^[<"](imgui|backends/)' '^"platform/sdl/sdl_window_link\.h"$' \
  "the OpenGL device reaches the desktop layer only through sdl_window_link.h"
rule "game config common platform assets tools bench" '^"tests/' "" "nothing but the tests includes tests/"

# Within game/, units and folders include each other one way only.
if ! cycles=$(bash "$tools/check-include-cycles.sh" . 2>&1); then
  echo "$cycles" >&2
  violations=$((violations + 1))
fi

if ((violations > 0)); then
  echo "seam check: $violations rule(s) broken" >&2
  exit 1
fi
echo "seam check: every layer includes only what is below it, and game/ includes one way"
