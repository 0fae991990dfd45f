#!/usr/bin/env bash
# Configures and builds the fuzz build (build/fuzz): the fuzz targets and their seeds.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
if [ ! -f "$top/build/fuzz/CMakeCache.txt" ]; then
  cmake -S "$top" -B "$top/build/fuzz" -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 \
    -DVK_FUZZ=ON -DVK_SANITIZE=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
cmake --build "$top/build/fuzz" -j"${VK_JOBS:-$(nproc)}"
