#!/usr/bin/env bash
# Runs every test of Velkaris on this machine: set-up, the builds, the host tests (also
# under AddressSanitizer and UndefinedBehaviorSanitizer, with the fuzz targets replaying
# their inputs), and the Windows unit and end-to-end tests of both Windows builds: the
# 32-bit release under the Wine of the Debian 13 root (emulated where the kernel runs no
# 32-bit code), the 64-bit one under the machine's Wine. It ends with CTest's summary and
# fails when any test fails.
#   scripts/test.sh [CTEST ARGS...]      e.g. scripts/test.sh -R win32.e2e
#
# The Windows tests run on virtual displays of their own, never on the caller's: the unit
# tests on one, the end-to-end tests (real keys, the pointer, the focus) one at a time on
# another, each kind with Wine prefixes of its own. Under CI=true a machine on which the
# 32-bit build cannot run fails the run instead of skipping its tests.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"
# xdotool matches window titles such as "关于" as UTF-8 only in a UTF-8 locale.
export LC_ALL=C.UTF-8

scripts/setup.sh
scripts/build.sh --tests

source scripts/virtual_display.sh
source scripts/wine_servers.sh

# One Wine prefix and one long-lived wine server per Windows build and kind of test for
# the whole run: starting a server for each test would cost seconds apiece.
export WINEPREFIX="$top/build/wineprefix"
export VELKARIS_WINEPREFIX32="$top/build/wineprefix32"
export VK_E2E_WINEPREFIX="$top/build/wineprefix-e2e"
export VK_E2E_WINEPREFIX32="$top/build/wineprefix32-e2e"
win32=build/win32
if ! why32=$(scripts/wine32_root.sh usable); then
  if [ "${CI:-}" = true ]; then
    echo "test: the 32-bit build's Windows tests cannot run here, which CI does not accept: $why32" >&2
    exit 1
  fi
  win32=build/win32-skipped
fi
trap 'stop_wine_servers; stop_virtual_displays' EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

start_virtual_display
export DISPLAY=$vk_started_display
start_virtual_display
export VK_E2E_DISPLAY=$vk_started_display

# The end-to-end prefixes are copies of the unit tests' (scripts/wine.sh).
start_wine_server 64 "$WINEPREFIX"
start_wine_server 64 "$VK_E2E_WINEPREFIX" "$WINEPREFIX"
if [ "$win32" = build/win32 ]; then
  start_wine_server 32 "$VELKARIS_WINEPREFIX32"
  start_wine_server 32 "$VK_E2E_WINEPREFIX32" "$VELKARIS_WINEPREFIX32"
else
  # The 32-bit build's tests are those of the 64-bit build, shown as skipped with the
  # reason.
  echo "test: the 32-bit build's Windows tests cannot run here: $why32"
  ctest --test-dir build/win64 -N | sed -n 's/^ *Test *#[0-9]*: win64\.\([^ ]*\).*/win32.\1/p' |
    scripts/skip_tests.sh "$win32" "this machine cannot run 32-bit programs: $why32"
fi

# CTest runs the tests of every build together from one file, so one summary ends the
# run. Test names start with their build: host., asan., fuzz., win32., win64.
printf 'subdirs("host")\nsubdirs("host-asan")\nsubdirs("%s")\nsubdirs("win64")\n' "${win32#build/}" > build/CTestTestfile.cmake
ctest --test-dir build -j2 --output-on-failure --timeout 600 "$@"
