#!/usr/bin/env bash
# The game's units and folders include each other one way: no unit of game/ reaches itself
# through the includes of its .h and .cpp, and no folder of game/ reaches itself through
# its units' includes. Prints each group of units (or folders) that reach each other and
# exits 1 when there is one. Runs on this source tree, or on the tree given as $1.
#
#   check-include-cycles.sh [ROOT]
set -euo pipefail
cd "${1:-$(dirname "$0")/..}"

# "unit included-unit" pairs: a unit is a file's path without its extension.
edges() {
  [[ -d game ]] || return 0
  { grep -rnE --include='*.cpp' --include='*.h' '^[[:space:]]*#[[:space:]]*include[[:space:]]*"game/' game || true; } |
    sed -E 's/^([^:]+)\.(cpp|h):[0-9]+:[[:space:]]*#[[:space:]]*include[[:space:]]*"(game\/[^"]+)\.h".*/\1 \3/' |
    awk '$1 != $2'
}

# Groups of more than one node that reach each other (Tarjan's strongly connected
# components), one line each, from "from to" pairs on stdin.
groups() {
  awk '
    { if (!($1 in seen)) { seen[$1] = 1; order[++n] = $1 }
      if (!($2 in seen)) { seen[$2] = 1; order[++n] = $2 }
      adj[$1] = adj[$1] " " $2 }
    function visit(v,    k, count, list, w, group, size) {
      index_of[v] = low[v] = ++counter
      stack[++top] = v; on[v] = 1
      count = split(adj[v], list, " ")
      for (k = 1; k <= count; k++) {
        w = list[k]
        if (!(w in index_of)) { visit(w); if (low[w] < low[v]) low[v] = low[w] }
        else if (on[w] && index_of[w] < low[v]) low[v] = index_of[w]
      }
      if (low[v] == index_of[v]) {
        group = ""; size = 0
        do { w = stack[top--]; on[w] = 0; group = w " " group; size++ } while (w != v)
        if (size > 1) print group
      }
    }
    END { for (i = 1; i <= n; i++) if (!(order[i] in index_of)) visit(order[i]) }'
}

folder_of() { awk '{ for (i = 1; i <= 2; i++) { n = split($i, p, "/"); $i = n > 2 ? p[1] "/" p[2] : p[1] } } $1 != $2'; }

pairs=$(edges | sort -u)
units=$(groups <<<"$pairs")
folders=$(folder_of <<<"$pairs" | sort -u | groups)
if [[ -n $units || -n $folders ]]; then
  [[ -z $units ]] || { echo "these units of game/ include each other round:"; sed 's/^/  /' <<<"$units"; } >&2
  [[ -z $folders ]] || { echo "these folders of game/ include each other round:"; sed 's/^/  /' <<<"$folders"; } >&2
  exit 1
fi
echo "include cycles: none among the units and folders of game/"
