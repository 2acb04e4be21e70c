#!/usr/bin/env bash
# Installs the MinGW-w64 toolchains and Wine, 64- and 32-bit (tools/windows-packages.txt), when
# missing: for the Windows builds under Wine (tools/windows-test.sh --wine, ./benchmark).
set -euo pipefail
cd "$(dirname "$0")/.."

# The 32-bit Wine comes from the i386 architecture, which apt knows only once it is added.
if ! dpkg-query -W -f='${Status}' wine32:i386 2>/dev/null | grep -q 'install ok installed' &&
   ! dpkg --print-foreign-architectures | grep -qx i386; then
  as_root=()
  [[ $(id -u) -eq 0 ]] || as_root=(sudo)
  "${as_root[@]}" dpkg --add-architecture i386
  "${as_root[@]}" apt-get update -qq
fi
mapfile -t packages < tools/windows-packages.txt
tools/install-deps.sh "${packages[@]}"
