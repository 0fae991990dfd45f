#!/usr/bin/env bash
# Runs a fuzz target built with replay_main.cpp on every file of the given folders
# (missing folders are skipped) and fails when the target fails on any of them.
#   replay.sh TARGET FOLDER...
set -euo pipefail
target=$1; shift
files=()
for dir in "$@"; do
  [ -d "$dir" ] || continue
  while IFS= read -r -d '' f; do files+=("$f"); done < <(find "$dir" -type f -print0 | sort -z)
done
[ ${#files[@]} -gt 0 ] || { echo "replay: no inputs in $*" >&2; exit 1; }
"$target" "${files[@]}" >/dev/null
echo "replay: ${#files[@]} inputs passed"
