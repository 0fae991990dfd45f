#!/usr/bin/env bash
# Configures and builds the three builds of Velkaris: host (build/host), Windows x86_64
# (build/win64) and Windows i686 (build/win32). With --program only what running the
# program needs: the host's vkskin, and Velkaris.exe with its skin.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
jobs=${VK_JOBS:-$(nproc)}

configure() {  # build-folder [cmake options...]; quick when the folder is configured
  local dir=$1; shift
  cmake -S "$top" -B "$top/build/$dir" "$@" >/dev/null
}

configure host -DCMAKE_BUILD_TYPE=RelWithDebInfo
# The Windows builds pack the house skin with the host build's vkskin.
host_vkskin="$top/build/host/tools/vkskin/vkskin"
configure win64 -DCMAKE_TOOLCHAIN_FILE="$top/cmake/mingw-x86_64.cmake" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVK_HOST_VKSKIN="$host_vkskin"
configure win32 -DCMAKE_TOOLCHAIN_FILE="$top/cmake/mingw-i686.cmake" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVK_HOST_VKSKIN="$host_vkskin"

if [ "${1:-}" = --program ]; then
  cmake --build "$top/build/host" -j"$jobs" --target vkskin
  for dir in win64 win32; do
    cmake --build "$top/build/$dir" -j"$jobs" --target Velkaris vkskin_house
  done
  exit 0
fi

for dir in host win64 win32; do
  echo "build: $dir"
  cmake --build "$top/build/$dir" -j"$jobs"
done
