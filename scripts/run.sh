#!/usr/bin/env bash
# Builds Velkaris and runs the release program, dist/win32/Velkaris.exe, as a user would:
# under the Wine that runs 32-bit programs here (scripts/wine32_root.sh), or, on a machine that
# cannot run 32-bit code at all, the 64-bit dist/win64/Velkaris.exe, saying so. Both
# programs are left in dist/ with the house skin beside each.
# With an X display the program simply runs until you close it. Without one, it starts a
# virtual display with a Wine desktop, waits for the main window, saves a screenshot,
# prints its path and closes the program; it fails when no main window appears.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"
export LC_ALL=C.UTF-8

scripts/setup.sh
scripts/build.sh --program >/dev/null

for arch in win32:i686 win64:x86_64; do
  cpu=${arch#*:} arch=${arch%%:*}
  mkdir -p "dist/$arch"
  # The shipped programs carry no debugging information.
  "$cpu-w64-mingw32-strip" -o "dist/$arch/Velkaris.exe" "build/$arch/app/Velkaris.exe"
  cp "build/$arch/app/vk.style" "dist/$arch/"
done
echo "run: dist/win32/Velkaris.exe (release) and dist/win64/Velkaris.exe are ready"

export VELKARIS_WINEPREFIX32="$top/build/wineprefix32"
export WINEPREFIX="$top/build/wineprefix"
if why=$(scripts/wine32_root.sh usable); then
  build=win32 wine=scripts/wine32.sh
  stop_wine() { scripts/wine32_root.sh enter env WINEPREFIX="$VELKARIS_WINEPREFIX32" /usr/lib/wine/wineserver64 -k 2>/dev/null || true; }
else
  echo "run: this machine cannot run the 32-bit release ($why); running the 64-bit build instead"
  build=win64 wine=scripts/wine.sh
  stop_wine() { /usr/lib/wine/wineserver64 -k 2>/dev/null || true; }
fi
if [ -n "${DISPLAY:-}" ]; then
  cd "dist/$build"
  exec "$top/$wine" Velkaris.exe
fi

source scripts/virtual_display.sh
display_if_none
(cd "dist/$build" && exec "$top/$wine" explorer /desktop=Velkaris,800x600 Velkaris.exe) >build/run.log 2>&1 &
desktop=$!
window=
for _ in $(seq 1 300); do
  window=$(xdotool search --onlyvisible --name '^Velkaris$' 2>/dev/null | head -1) && [ -n "$window" ] && break
  kill -0 $desktop 2>/dev/null || break
  sleep 0.2
done
if [ -z "$window" ]; then
  stop_wine
  echo "run: the main window did not appear (Wine's output is in build/run.log)" >&2
  exit 1
fi
sleep 3  # let the dialog finish painting
shot="$top/build/screenshots/velkaris.png"
mkdir -p "$(dirname "$shot")"
import -window root "$shot"
# Close the program as a user would, with Alt+F4 on the focused dialog.
xdotool key alt+F4 >/dev/null 2>&1 || true
for _ in $(seq 1 50); do kill -0 $desktop 2>/dev/null || break; sleep 0.2; done
stop_wine
echo "run: screenshot saved to $shot"
