#!/usr/bin/env bash
# Runs every test of Velkaris on this machine: set-up, the three builds, the host tests,
# the Windows tests under Wine and the end-to-end tests on a virtual display. It ends
# with CTest's summary and fails when any test fails.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"

scripts/setup.sh
scripts/build.sh

# The host tests once more under AddressSanitizer and UndefinedBehaviorSanitizer, and the
# fuzz targets for a short smoke run each.
[ -f build/host-asan/CMakeCache.txt ] ||
  cmake -S . -B build/host-asan -DVK_SANITIZE=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
echo "build: host-asan"
cmake --build build/host-asan -j"${VK_JOBS:-$(nproc)}"
echo "build: fuzz"
scripts/fuzz_build.sh

source scripts/virtual_display.sh

# One Wine prefix and one long-lived wine server for the whole run: starting a server
# for each test would cost seconds apiece.
export WINEPREFIX="$top/build/wineprefix"
scripts/wine.sh cmd /c exit >/dev/null 2>&1 || true
/usr/lib/wine/wineserver64 -p 2>/dev/null || true
stop_wine() { /usr/lib/wine/wineserver64 -k 2>/dev/null || true; }
trap 'stop_wine; kill ${vk_xvfb_pid:-} 2>/dev/null || true' EXIT

# CTest runs the tests of every build together from one file, so one summary ends the
# run. The i686 build is compiled and linked above; this machine cannot run 32-bit
# programs.
printf 'subdirs("host")\nsubdirs("host-asan")\nsubdirs("fuzz")\nsubdirs("win64")\n' > build/CTestTestfile.cmake
ctest --test-dir build -j2 --output-on-failure --timeout 600
