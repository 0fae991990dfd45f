#!/usr/bin/env bash
# Builds Velkaris and runs it under Wine. The release (32-bit) and 64-bit programs are
# left in dist/ with the house skin beside each; this machine runs the 64-bit one.
# With an X display the program simply runs until you close it. Without one, it starts a
# virtual display with a Wine desktop, waits for the main window, saves a screenshot,
# prints its path and closes the program.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"

scripts/setup.sh
scripts/build.sh --program >/dev/null

for arch in win32:i686 win64:x86_64; do
  cpu=${arch#*:} arch=${arch%%:*}
  mkdir -p "dist/$arch"
  # The shipped programs carry no debugging information.
  "$cpu-w64-mingw32-strip" -o "dist/$arch/Velkaris.exe" "build/$arch/app/Velkaris.exe"
  [ -f "build/$arch/app/vk.style" ] && cp "build/$arch/app/vk.style" "dist/$arch/"
done
echo "run: dist/win32/Velkaris.exe (release) and dist/win64/Velkaris.exe are ready"

export WINEPREFIX="$top/build/wineprefix"
if [ -n "${DISPLAY:-}" ]; then
  exec scripts/wine.sh dist/win64/Velkaris.exe
fi

source scripts/virtual_display.sh
scripts/wine.sh explorer /desktop=Velkaris,800x600 "$top/dist/win64/Velkaris.exe" >/dev/null 2>&1 &
desktop=$!
for _ in $(seq 1 300); do
  xdotool search --name 'Velkaris' >/dev/null 2>&1 && break
  sleep 0.2
done
sleep 3  # let the dialog finish painting
shot="$top/build/screenshots/velkaris.png"
mkdir -p "$(dirname "$shot")"
import -window root "$shot"
# Close the program as a user would, with Alt+F4 on the focused dialog.
xdotool key alt+F4 >/dev/null 2>&1 || true
for _ in $(seq 1 50); do kill -0 $desktop 2>/dev/null || break; sleep 0.2; done
/usr/lib/wine/wineserver64 -k 2>/dev/null || true
echo "run: screenshot saved to $shot"
