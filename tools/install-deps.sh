#!/usr/bin/env bash
# Installs the Debian packages named on the command line that are not installed yet.
# Runs apt-get non-interactively, as root or through sudo; does nothing when all are there.
set -euo pipefail

# A name without an architecture means the machine's own (or an architecture-independent
# package); with both a 64- and a 32-bit copy installed, dpkg lists one line per copy.
native=$(dpkg --print-architecture)
installed() {
  local pattern="^ii +($native|all)\$"
  [[ $1 == *:* ]] && pattern='^ii '
  dpkg-query -W -f='${db:Status-Abbrev}${Architecture}\n' "$1" 2>/dev/null | grep -Eq "$pattern"
}

missing=()
for package in "$@"; do
  installed "$package" || missing+=("$package")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

echo "Installing: ${missing[*]}"
if [[ $(id -u) -eq 0 ]]; then
  as_root=()
elif command -v sudo >/dev/null; then
  as_root=(sudo)
else
  echo "These packages are missing and there is no sudo to install them: ${missing[*]}" >&2
  exit 1
fi
export DEBIAN_FRONTEND=noninteractive
"${as_root[@]}" apt-get update -qq
"${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
