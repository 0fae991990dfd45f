#!/usr/bin/env bash
# Runs every test of Velkaris on this machine: set-up, the builds, the host tests (also
# under AddressSanitizer and UndefinedBehaviorSanitizer, with the fuzz targets replaying
# their inputs), and on a virtual display the Windows unit and end-to-end tests of both
# Windows builds: the 32-bit release under the Wine of the Debian 13 root (emulated where
# the kernel runs no 32-bit code), the 64-bit one under the machine's Wine. It ends with CTest's summary and fails when any test
# fails.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"
# xdotool matches window titles such as "关于" as UTF-8 only in a UTF-8 locale.
export LC_ALL=C.UTF-8

scripts/setup.sh
scripts/build.sh --tests

source scripts/virtual_display.sh

# One Wine prefix and one long-lived wine server per Windows build for the whole run:
# starting a server for each test would cost seconds apiece.
export WINEPREFIX="$top/build/wineprefix"
export VELKARIS_WINEPREFIX32="$top/build/wineprefix32"
wineserver32() { scripts/wine32_root.sh enter env WINEPREFIX="$VELKARIS_WINEPREFIX32" /usr/lib/wine/wineserver64 "$@"; }
scripts/wine.sh cmd /c exit >/dev/null
# -p fails when the server of the command above is still there, which is as good.
/usr/lib/wine/wineserver64 -p || true
win32=build/win32
if why32=$(scripts/wine32_root.sh usable); then
  scripts/wine32.sh cmd /c exit >/dev/null
  wineserver32 -p || true
else
  # The 32-bit build's tests are those of the 64-bit build, shown as skipped with the
  # reason.
  echo "test: the 32-bit build's Windows tests cannot run here: $why32"
  win32=build/win32-skipped
  ctest --test-dir build/win64 -N | sed -n 's/^ *Test *#[0-9]*: win64\.\([^ ]*\).*/win32.\1/p' |
    scripts/skip_tests.sh "$win32" "this machine cannot run 32-bit programs: $why32"
fi
stop_wine() {
  /usr/lib/wine/wineserver64 -k 2>/dev/null || true
  if [ "$win32" = build/win32 ]; then wineserver32 -k 2>/dev/null || true; fi
}
trap 'stop_wine; kill ${vk_xvfb_pid:-} 2>/dev/null || true' EXIT

# CTest runs the tests of every build together from one file, so one summary ends the
# run. Test names start with their build: host., asan., fuzz., win32., win64.
printf 'subdirs("host")\nsubdirs("host-asan")\nsubdirs("%s")\nsubdirs("win64")\n' "${win32#build/}" > build/CTestTestfile.cmake
ctest --test-dir build -j2 --output-on-failure --timeout 600
