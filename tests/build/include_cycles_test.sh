#!/usr/bin/env bash
# tools/check-include-cycles.sh on small trees of game/ files: a tree that includes one way
# passes, and every group of units or folders that include each other round is named.
#
#   include_cycles_test.sh SOURCE_DIR
set -euo pipefail
check=$1/tools/check-include-cycles.sh
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

# name | files as path:included,included;... | "pass" or the line expected on stderr
cases='
one way down|game/shell/app.cpp:game/world/ball,game/graphics/device;game/world/ball.h:game/graphics/device;game/graphics/device.h:|pass
no unit including another|game/shell/app.cpp:;game/world/ball.h:|pass
a unit including its own header|game/world/ball.cpp:game/world/ball;game/world/ball.h:|pass
two units include each other|game/world/ball.cpp:game/world/bat;game/world/bat.cpp:game/world/ball|  game/world/ball game/world/bat 
a cycle through a header and a source|game/shell/app.h:game/shell/controls;game/shell/controls.cpp:game/shell/app|  game/shell/app game/shell/controls 
three units round|game/a/x.h:game/a/y;game/a/y.h:game/a/z;game/a/z.cpp:game/a/x|  game/a/x game/a/y game/a/z 
two folders round through other units|game/world/ball.cpp:game/shell/controls;game/shell/app.cpp:game/world/bat|  game/world game/shell 
'
while IFS='|' read -r name files want; do
  [[ -n $name ]] || continue
  tree=$work/tree
  rm -rf "$tree"
  IFS=';' read -r -a entries <<<"$files"
  for entry in "${entries[@]}"; do
    file=${entry%%:*}
    mkdir -p "$tree/$(dirname "$file")"
    : >"$tree/$file"
    IFS=',' read -r -a included <<<"${entry#*:}"
    for unit in "${included[@]}"; do echo "#include \"$unit.h\"" >>"$tree/$file"; done
  done
  status=0
  output=$(bash "$check" "$tree" 2>&1) || status=$?
  if [[ $want == pass ]]; then
    ((status == 0)) || { echo "FAIL: $name: expected no cycle; exit $status: $output" >&2; failures=$((failures + 1)); }
  else
    # The group's members in any order: compare them sorted.
    got=$(grep -E '^  game/' <<<"$output" | tr ' ' '\n' | grep . | sort | tr '\n' ' ' || true)
    expected=$(tr ' ' '\n' <<<"$want" | grep . | sort | tr '\n' ' ')
    if ((status == 0)) || [[ $got != "$expected" ]]; then
      echo "FAIL: $name: expected the group \"$expected\"; exit $status: $output" >&2
      failures=$((failures + 1))
    fi
  fi
done <<<"$cases"
((failures == 0)) || exit 1
echo "include cycles: every case as expected"
