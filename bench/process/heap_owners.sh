#!/usr/bin/env bash
# Whose heap it is: runs zandor-scene-run under heaptrack in the working directory (d3d.ini,
# models/ and textures/ there) on the running display, and splits the heap held at its highest
# point between the program's own code and the libraries it calls (the OpenGL stack and its
# software renderer above all). An allocation counts as the program's when the nearest caller
# of the allocator on its stack is the program's own code.
#
#   heap_owners.sh SCENE_RUN FRAMES
#
# Prints one line, "total ours libraries" in MB, then the program's five largest sites.
set -euo pipefail
scene_run=$1 frames=$2
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
heaptrack -o "$out/trace" "$scene_run" frames "$frames" >"$out/heaptrack.log" 2>&1 || {
  echo "heaptrack failed: $(tail -3 "$out/heaptrack.log")" >&2; exit 1; }
heaptrack_print -f "$out"/trace.* --flamegraph-cost-type peak -F "$out/stacks.txt" >/dev/null 2>&1
# A stack per line, the outermost frame first, then the bytes it held at the peak.
awk '
  function allocator(f) {
    return f ~ /^(malloc|calloc|realloc|operator new|posix_memalign|aligned_alloc|memalign|_int_|_mid_memalign|__posix_memalign|__libc_|std::|void std::|__gnu_cxx::|strdup|__strdup)/
  }
  # Stripped libraries show as bare addresses; the others by their own names.
  function library(f) {
    return f == "" || f ~ /^(0x[0-9a-f]+|llvm::|LLVM|gl[A-Z]|_mesa|X[A-Za-z_]|_X|xcb|SDL_|epoxy|dri|__glX|lp_|util_|_dl_|dl_|call_init|__GI|_nl_|read_alias_file|__nss|__new_exitfn|allocate_dtv|g_|pa_|snd_|dbus|wl_|<unresolved>|\?\?)/
  }
  {
    bytes = $NF
    sub(/ [0-9]+$/, "")
    n = split($0, frame, ";")
    leaf = ""
    for (k = n; k >= 1; --k) {
      f = frame[k]; sub(/ \(.*$/, "", f); sub(/^ +/, "", f)
      if (f == "" || allocator(f)) continue
      leaf = f; break
    }
    total += bytes
    if (library(leaf)) { theirs += bytes } else { ours += bytes; site[leaf] += bytes }
  }
  END {
    printf "%.1f %.1f %.1f\n", total / 1048576, ours / 1048576, theirs / 1048576
    for (s in site) printf "%d\t%s\n", site[s], s | "sort -rn | head -5"
  }' "$out/stacks.txt"
