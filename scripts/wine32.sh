#!/usr/bin/env bash
# Runs a Windows program of the 32-bit build under the Wine of the Debian 13 root (see
# scripts/wow64.sh), in the project's 32-bit prefix (build/wineprefix32, or
# $VELKARIS_WINEPREFIX32 when set). Arguments as for scripts/wine.sh. Fails with the
# reason when this machine cannot run 32-bit programs.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
if ! why=$("$top/scripts/wow64.sh" usable); then
  echo "wine32: cannot run 32-bit programs here: $why" >&2
  exit 1
fi
export WINEPREFIX=${VELKARIS_WINEPREFIX32:-$top/build/wineprefix32}
exec "$top/scripts/wow64.sh" enter "$top/scripts/wine.sh" "$@"
