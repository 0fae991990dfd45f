#!/usr/bin/env bash
# Runs a Windows program of the 32-bit build under the Wine of the Debian 13 root (see
# scripts/wine32_root.sh), in the project's 32-bit prefix (build/wineprefix32, or
# $VELKARIS_WINEPREFIX32 when set). Arguments as for scripts/wine.sh. Fails with the
# reason when this machine cannot run 32-bit programs.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
export WINEPREFIX=${VELKARIS_WINEPREFIX32:-$top/build/wineprefix32}
export VK_WINE_LOADER=/usr/lib/wine/wine
exec "$top/scripts/wine32_root.sh" enter "$top/scripts/wine.sh" "$@"
