#!/usr/bin/env bash
# Configures and builds Velkaris: host (build/host), Windows x86_64 (build/win64) and
# Windows i686 (build/win32, the release).
#   build.sh             everything of the three builds
#   build.sh --program   only what running the program needs: the host's vkskin, and
#                        Velkaris.exe with its skin and the skin preview program
#   build.sh --tests     only what the test run runs, plus the sanitizer build
#                        (build/host-asan) of the host tests and the fuzz targets
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
jobs=${VK_JOBS:-$(nproc)}
what=${1:-all}

# ccache, when the machine has it, keeps compiled objects between runs and between
# clones: paths under the checkout are hashed relative to it, wherever it lies.
launcher=()
if command -v ccache >/dev/null 2>&1; then
  launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  export CCACHE_BASEDIR="$top" CCACHE_NOHASHDIR=1
fi
configure() {  # build-folder [cmake options...]; quick when the folder is configured
  local dir=$1; shift
  cmake -S "$top" -B "$top/build/$dir" "${launcher[@]}" "$@" >/dev/null
}
build() {  # build-folder [target...]
  local dir=$1; shift
  echo "build: $dir"
  if [ $# -gt 0 ]; then
    cmake --build "$top/build/$dir" -j"$jobs" --target "$@"
  else
    cmake --build "$top/build/$dir" -j"$jobs"
  fi
}

configure host -DCMAKE_BUILD_TYPE=RelWithDebInfo
# The Windows builds pack the house skin with the host build's vkskin.
host_vkskin="$top/build/host/tools/vkskin/vkskin"
configure win64 -DCMAKE_TOOLCHAIN_FILE="$top/cmake/mingw-x86_64.cmake" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVK_HOST_VKSKIN="$host_vkskin"
configure win32 -DCMAKE_TOOLCHAIN_FILE="$top/cmake/mingw-i686.cmake" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVK_HOST_VKSKIN="$host_vkskin"

case "$what" in
  --program)
    build host vkskin
    for dir in win32 win64; do build "$dir" Velkaris vkskin_house vkpreview; done ;;
  --tests)
    build host host_tests vkskin vkskin_house
    # vkskin for Windows is built only to show that it still compiles there.
    for dir in win32 win64; do build "$dir" win_tests e2e_tests Velkaris vkskin_house vkskin; done
    configure host-asan -DVK_SANITIZE=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo
    build host-asan ;;
  all)
    for dir in host win32 win64; do build "$dir"; done ;;
  *) echo "usage: scripts/build.sh [--program | --tests]" >&2; exit 2 ;;
esac
