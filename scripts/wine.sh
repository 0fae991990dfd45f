#!/usr/bin/env bash
# Runs a Windows program under Wine in the project's own prefix (build/wineprefix, or
# $WINEPREFIX when set), creating the prefix on first use.
#   scripts/wine.sh PROGRAM.exe [ARGS...]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
export WINEPREFIX=${WINEPREFIX:-$top/build/wineprefix}
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-"mscoree=;mshtml="}
export WINEDEBUG=${WINEDEBUG:-"-all,fixme+ntdll"}
wine64=/usr/lib/wine/wine64

if [ ! -f "$WINEPREFIX/.velkaris-ready" ]; then
  # Several tests may start at once: one creates the prefix, the others wait for it.
  mkdir -p "$WINEPREFIX"
  exec 9>"$WINEPREFIX.lock"
  flock 9
  if [ ! -f "$WINEPREFIX/.velkaris-ready" ]; then
    "$wine64" wineboot -i >/dev/null 2>&1 || true
    # The dialogs ask for the font SimSun ("宋体"); map it to the CJK font we install.
    for name in SimSun 宋体 NSimSun; do
      "$wine64" reg add 'HKCU\Software\Wine\Fonts\Replacements' /v "$name" /d "WenQuanYi Micro Hei" /f >/dev/null 2>&1 || true
    done
    # Caption buttons of the system look are drawn with the Marlett font.
    if [ -f /usr/share/wine/fonts/marlett.ttf ]; then
      mkdir -p "$WINEPREFIX/drive_c/windows/Fonts"
      cp /usr/share/wine/fonts/marlett.ttf "$WINEPREFIX/drive_c/windows/Fonts/"
    fi
    /usr/lib/wine/wineserver64 -w 2>/dev/null || wineserver -w 2>/dev/null || true
    touch "$WINEPREFIX/.velkaris-ready"
  fi
  flock -u 9
fi
exec "$wine64" "$@"
