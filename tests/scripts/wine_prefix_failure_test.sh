#!/usr/bin/env bash
# wine.sh does not mark a Wine prefix ready when Wine could not create it: it fails, and
# the next run tries again. A relative WINEPREFIX is one that Wine refuses.
#   wine_prefix_failure_test.sh SOURCE_DIR WORK_DIR
set -euo pipefail
src=$1 work=$2
[ -x /usr/lib/wine/wine64 ] || { echo "skipped: no Wine"; exit 77; }
rm -rf "$work"; mkdir -p "$work"; cd "$work"
if WINEPREFIX=relative-prefix "$src/scripts/wine.sh" cmd /c exit >out.txt 2>&1; then
  echo "FAIL: wine.sh succeeded with a prefix Wine refuses"; exit 1
fi
[ ! -e relative-prefix/.velkaris-ready-2 ] || { echo "FAIL: the refused prefix is marked ready"; exit 1; }
grep -q "creating the Wine prefix relative-prefix failed" out.txt || { echo "FAIL: no reason given:"; cat out.txt; exit 1; }
echo "ok: $(cat out.txt)"
