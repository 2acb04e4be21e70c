#!/usr/bin/env bash
# Every "Kept on purpose" and "Changed on purpose" note in the sources names an entry of
# docs/behaviour.md that exists, so that what the player sees is explained where the player
# looks.
#
#   behaviour_notes_test.sh SOURCE_DIRECTORY
set -euo pipefail
source_dir=$1
notes=$source_dir/docs/behaviour.md
[[ -f $notes ]] || { echo "FAIL: no docs/behaviour.md" >&2; exit 1; }

# Comment lines joined into one text per run of // lines, then each reference taken out.
references=$(find "$source_dir/game" "$source_dir/config" "$source_dir/common" "$source_dir/platform" \
    "$source_dir/tools" "$source_dir/assets" -name '*.cpp' -o -name '*.h' | sort | while read -r file; do
  awk -v file="${file#"$source_dir"/}" '
    /^[[:space:]]*\/\/ ?/ { line = $0; sub(/^[[:space:]]*\/\/ ?/, "", line); text = text " " line; next }
    { flush() }
    END { flush() }
    function flush(   rest, title) {
      rest = text
      if (rest ~ /(Kept|Changed) on purpose/ && rest !~ /see behaviour\.md "/) print file "\t"
      while (match(rest, /see behaviour\.md "[^"]+"/)) {
        title = substr(rest, RSTART, RLENGTH); sub(/^see behaviour\.md "/, "", title); sub(/"$/, "", title)
        print file "\t" title
        rest = substr(rest, RSTART + RLENGTH)
      }
      text = ""
    }' "$file"
done)

missing=0
count=0
while IFS=$'\t' read -r file title; do
  [[ -n $file ]] || continue
  if [[ -z $title ]]; then
    echo "FAIL: $file has a note on purpose that names no entry of behaviour.md" >&2
    missing=$((missing + 1))
    continue
  fi
  count=$((count + 1))
  if ! grep -qxF "## $title" "$notes" && ! grep -qxF "### $title" "$notes"; then
    echo "FAIL: $file names behaviour.md \"$title\", which has no such entry" >&2
    missing=$((missing + 1))
  fi
done <<<"$references"
((count > 0)) || { echo "FAIL: found no notes at all; the pattern no longer matches the sources" >&2; exit 1; }
((missing == 0)) || exit 1
echo "$count notes in the sources, each with its entry in docs/behaviour.md"
