#!/usr/bin/env bash
# Replays a fuzz target's corpus without sanitizers, one process per unit, and prints the
# slowest units (fastest of three runs each) and those of the largest peak memory
# (maximum resident set):
#   scripts/fuzz_worst.sh [TARGET] [COUNT]     (default fuzz_container, 5 of each)
# The replay program is built from the target's source and fuzz/replay_main.cpp against
# a plain (gcc, no sanitizer) build of the skin engine in build/fuzz/replay.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
target=${1:-fuzz_container}
count=${2:-5}
corpus="$top/build/fuzz/corpus/$target"
[ -d "$corpus" ] || { echo "fuzz_worst: no corpus $corpus (run scripts/fuzz.sh first)" >&2; exit 1; }
engine="$top/build/fuzz/replay"
[ -f "$engine/CMakeCache.txt" ] || cmake -S "$top" -B "$engine" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$engine" -j"${VK_JOBS:-2}" --target skinfile >/dev/null 2>&1 ||
  { echo "fuzz_worst: building the skin engine in $engine failed" >&2; exit 1; }
replay="$top/build/fuzz/replay_$target"
c++ -std=c++17 -O2 -I"$top/skinfile" -I"$top/fuzz" "$top/fuzz/replay_main.cpp" "$top/fuzz/$target.cpp" \
  "$engine/skinfile/libskinfile.a" -lpng -o "$replay"

results=$(mktemp)
timing=$(mktemp)
trap 'rm -f "$results" "$timing"' EXIT
for unit in "$corpus"/*; do
  # /usr/bin/time writes "<peak KiB>" on stderr after the program's own "<seconds> FILE".
  out=$( { /usr/bin/time -f '%M' "$replay" "$unit" >"$timing"; } 2>&1 ) || true
  read -r seconds _ < "$timing"
  echo "$seconds ${out##*$'\n'} $(stat -c %s "$unit") $unit" >> "$results"
done
echo "units: $(wc -l < "$results")   columns: seconds, peak KiB, bytes, unit"
# Sorted whole, then cut: head closing the pipe early would fail the script (pipefail).
echo "slowest:"
sort -k1,1 -g -r "$results" >"$timing"
head -n "$count" "$timing"
echo "largest peak memory:"
sort -k2,2 -n -r "$results" >"$timing"
head -n "$count" "$timing"
