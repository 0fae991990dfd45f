#!/usr/bin/env bash
# Configures and builds the fuzz build (build/fuzz): the fuzz targets and their seeds,
# with the release's own clang and its libFuzzer runtime, installed here when missing
# (only fuzzing needs them).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
source "$top/scripts/packages.sh"
install_missing clang libclang-rt-dev
if [ ! -f "$top/build/fuzz/CMakeCache.txt" ]; then
  cmake -S "$top" -B "$top/build/fuzz" -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DVK_FUZZ=ON -DVK_SANITIZE=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
cmake --build "$top/build/fuzz" -j"${VK_JOBS:-$(nproc)}"
