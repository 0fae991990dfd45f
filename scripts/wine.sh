#!/usr/bin/env bash
# Runs a Windows program under Wine in the project's own prefix (build/wineprefix, or
# $WINEPREFIX when set), creating the prefix on first use. scripts/wine32.sh runs this
# same script inside the Debian 13 root, for the 32-bit build.
#   scripts/wine.sh PROGRAM.exe [ARGS...]
# With VK_WINEPREFIX_FROM naming a ready prefix of the same Wine, a new prefix is made as
# a copy of it whose program files are hard links, in a second instead of Wine's set-up
# of half a minute or more, and in a few megabytes instead of hundreds.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
export WINEPREFIX=${WINEPREFIX:-$top/build/wineprefix}
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-"mscoree=;mshtml="}
export WINEDEBUG=${WINEDEBUG:-"-all,fixme+ntdll"}
# Names such as "宋体" pass through the locale on their way into the registry.
export LC_ALL=C.UTF-8
wine64=/usr/lib/wine/wine64
wineserver=/usr/lib/wine/wineserver64

# The marker names what the set-up below gives a prefix; a prefix of an earlier set-up
# gets the steps again.
ready="$WINEPREFIX/.velkaris-ready-2"
if [ ! -f "$ready" ]; then
  # Several tests may start at once: one creates the prefix, the others wait for it.
  mkdir -p "$WINEPREFIX"
  exec 9>"$WINEPREFIX.lock"
  flock 9
  if [ ! -f "$ready" ] && [ -n "${VK_WINEPREFIX_FROM:-}" ] && [ -f "$VK_WINEPREFIX_FROM/.velkaris-ready-2" ]; then
    rm -rf "$WINEPREFIX"
    # Wine replaces program files and never writes into them, so the copy may share
    # them; every other file (the registry, .ini files) is a copy of its own. The file
    # naming the source's server folder stays behind: each prefix gets one of its own.
    # Across file systems, where no hard link can be made, it is a plain copy.
    cp -al "$VK_WINEPREFIX_FROM" "$WINEPREFIX" 2>/dev/null ||
      { rm -rf "$WINEPREFIX"; cp -a "$VK_WINEPREFIX_FROM" "$WINEPREFIX"; }
    rm -f "$WINEPREFIX/wineserver" "$ready"
    find "$WINEPREFIX" -type f ! -iname '*.dll' ! -iname '*.exe' ! -iname '*.drv' ! -iname '*.sys' \
      ! -iname '*.ttf' ! -iname '*.fon' ! -iname '*.nls' ! -iname '*.tlb' ! -iname '*.ocx' \
      -exec sh -c 'for f; do cp -p "$f" "$f.copy" && mv -f "$f.copy" "$f"; done' sh {} +
    touch "$ready"
  fi
  if [ ! -f "$ready" ]; then
    if ! "$wine64" wineboot -i >"$WINEPREFIX.log" 2>&1 || ! "$wineserver" -w ||
      [ ! -f "$WINEPREFIX/system.reg" ]; then
      echo "wine: creating the Wine prefix $WINEPREFIX failed (see $WINEPREFIX.log)" >&2
      exit 1
    fi
    # The dialogs ask for the font SimSun ("宋体"); map it to the CJK font we install.
    for name in SimSun 宋体 NSimSun; do
      "$wine64" reg add 'HKCU\Software\Wine\Fonts\Replacements' /v "$name" /d "WenQuanYi Micro Hei" /f >>"$WINEPREFIX.log" 2>&1 ||
        { echo "wine: cannot map the font $name in $WINEPREFIX" >&2; exit 1; }
    done
    # Without a window manager (bare Xvfb) Wine waits 2 s for one at every hidden or
    # minimised window unless it manages the windows itself. The end-to-end tests run in
    # Wine's virtual desktop, which this does not change.
    "$wine64" reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >>"$WINEPREFIX.log" 2>&1 ||
      { echo "wine: cannot set up window management in $WINEPREFIX" >&2; exit 1; }
    # Caption buttons of the system look are drawn with the Marlett font.
    if [ -f /usr/share/wine/fonts/marlett.ttf ]; then
      mkdir -p "$WINEPREFIX/drive_c/windows/Fonts"
      cp /usr/share/wine/fonts/marlett.ttf "$WINEPREFIX/drive_c/windows/Fonts/"
    fi
    # A program that crashes ends at once, as on a machine without a debugger, instead of
    # waiting in Wine's crash dialog until a test's time-out.
    "$wine64" reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f >>"$WINEPREFIX.log" 2>&1 ||
      { echo "wine: cannot turn the crash dialog off in $WINEPREFIX" >&2; exit 1; }
    "$wineserver" -w
    touch "$ready"
  fi
  flock -u 9
fi
# scripts/wine32.sh names the 32-bit loader: it runs a 32-bit program in its own process,
# where wine64 would first start a 64-bit launcher for it.
exec "${VK_WINE_LOADER:-$wine64}" "$@"
