#!/usr/bin/env bash
# The game, the config tool and their shared code speak only the platform API and the
# standard library: no SDL, GL, ImGui or X11, and nothing from platform/ but its headers.
set -euo pipefail
cd "$(dirname "$0")/.."

pattern='^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"](SDL|GL/|epoxy/|imgui|X11/|backends/|stb|platform/)'
if hits=$(grep -rnE "$pattern" game config common 2>/dev/null); then
  echo "These includes reach past the platform API:" >&2
  echo "$hits" >&2
  exit 1
fi
echo "seam check: game/, config/ and common/ include only the platform API"
