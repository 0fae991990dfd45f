#!/usr/bin/env bash
# How long vkskin preview takes under Wine, and where the time goes. Not a test: it
# prints figures. Warm previews (the preview program already running) are what an
# author sees after the first; they are compared with starting the program for each
# preview, which is what they would cost without the kept program.
#   bench/preview_bench.sh [RUNS]      (after scripts/build.sh --program)
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"
runs=${1:-7}
vkskin=build/host/tools/vkskin/vkskin
program=build/win64/tools/preview/vkpreview.exe
[ -x "$vkskin" ] && [ -f "$program" ] || { echo "build first: scripts/build.sh --program" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$vkskin" pack --machine x86_64 skins/house "$work/house.style" >/dev/null 2>&1

now() { date +%s.%N; }
# Seconds that "$@" takes.
seconds() { local s; s=$(now); "$@" >/dev/null 2>&1; echo "$(now) - $s" | bc; }
# "median min max" of the numbers on stdin.
stats() { sort -n | awk '{v[NR]=$1} END{printf "%.2f %.2f %.2f\n", v[int((NR+1)/2)], v[1], v[NR]}'; }
row() { printf '%-48s %s\n' "$1" "$2"; }

# The kept programs (one per DPI), ended so that the first preview starts them.
if [ -n "${XDG_RUNTIME_DIR:-}" ]; then kept=$XDG_RUNTIME_DIR/vkskin-preview; else kept=${TMPDIR:-/tmp}/vkskin-preview-$(id -u); fi
end_kept_program() {
  local f pid
  for f in "$kept"/kept-*/shell.pid; do
    [ -f "$f" ] || continue
    pid=$(cat "$f")
    kill -- "-$pid" 2>/dev/null || true
  done
  sleep 1
}

# Cold: no Wine server for the prefix (its processes, the kept program among them, end).
WINEPREFIX=${WINEPREFIX:-$top/build/wineprefix} /usr/lib/wine/wineserver64 -k 2>/dev/null || true
sleep 1
cold=$(seconds "$vkskin" preview skins/house "$work/p.png")
end_kept_program
first=$(seconds "$vkskin" preview skins/house "$work/p.png")
for _ in $(seq "$runs"); do seconds "$vkskin" preview skins/house "$work/p.png"; done >"$work/warm"
for _ in $(seq "$runs"); do seconds "$vkskin" preview "$work/house.style" "$work/packed.png"; done >"$work/warm-packed"
# Each DPI has a program of its own: the first preview at three DPIs starts the other two.
"$vkskin" preview --dpi 96,144,192 skins/house "$work/p.png" >/dev/null 2>&1
for _ in $(seq 3); do seconds "$vkskin" preview --dpi 96,144,192 skins/house "$work/p.png"; done >"$work/warm-dpi"

# The pieces of a preview without the kept program, on a display of this script's own.
unset DISPLAY
source scripts/virtual_display.sh
display_if_none
xvfb=$( (s=$(now); Xvfb -displayfd 3 -nolisten tcp 3>"$work/d" >/dev/null 2>&1 & x=$!
  while [ ! -s "$work/d" ]; do sleep 0.01; done; echo "$(now) - $s" | bc; kill $x) )
for _ in $(seq 3); do seconds scripts/wine.sh cmd /c exit; done >"$work/wine"
for _ in $(seq 3); do seconds scripts/wine.sh "$program" "Z:$work/house.style" "Z:$work/q.png" "VELKARIS - SKIN HOUSE"; done >"$work/oneshot"
cmp -s "$work/packed.png" "$work/q.png" || echo "note: the program started for one preview drew another picture" >&2

read -r warm wmin wmax < <(stats <"$work/warm")
read -r oneshot omin omax < <(stats <"$work/oneshot")
echo "vkskin preview under Wine, seconds (median, min-max of the runs); load: $(cut -d' ' -f1-3 /proc/loadavg)"
row "first preview, no Wine server running" "$(printf %.2f "$cold")"
row "first preview (starts Xvfb and the program)" "$(printf %.2f "$first")"
row "warm preview of the house skin's folder" "$warm ($wmin-$wmax)"
row "warm preview of the packed house skin" "$(stats <"$work/warm-packed" | awk '{print $1" ("$2"-"$3")"}')"
row "warm preview at 96, 144 and 192 DPI" "$(stats <"$work/warm-dpi" | awk '{print $1" ("$2"-"$3")"}')"
row "  Xvfb start" "$(printf %.2f "$xvfb")"
row "  a Windows program under Wine (cmd /c exit)" "$(stats <"$work/wine" | awk '{print $1" ("$2"-"$3")"}')"
row "  the program started for one preview" "$oneshot ($omin-$omax)"
row "warm preview against a program started for it" "$(echo "scale=2; $oneshot / $warm" | bc)x faster"
