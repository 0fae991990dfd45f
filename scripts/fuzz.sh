#!/usr/bin/env bash
# Builds the fuzz targets (clang, libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer) and runs each for a while on its growing corpus.
#   scripts/fuzz.sh [SECONDS_PER_TARGET] [TARGET...]     (default 60 s, every target)
# Findings are written as crash-*/leak-*/timeout-*/oom-* files into build/fuzz/findings/,
# each run's whole output into build/fuzz/logs/TARGET.log.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-60}
shift || true
"$top/scripts/fuzz_build.sh"
cd "$top/build/fuzz"
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(fuzz_container fuzz_definition fuzz_values fuzz_images fuzz_drawing fuzz_background)
mkdir -p findings logs
status=0
for t in "${targets[@]}"; do
  mkdir -p "corpus/$t"
  echo "fuzz: $t for ${seconds}s"
  ASAN_OPTIONS=detect_leaks=1 "fuzz/$t" -max_total_time="$seconds" -rss_limit_mb=2048 -timeout=10 \
    -print_final_stats=1 -artifact_prefix=findings/ "corpus/$t" "seeds/$t" >"logs/$t.log" 2>&1 || status=1
  grep -E '^(#[0-9]+.*DONE|stat::|==.*ERROR|SUMMARY)' "logs/$t.log" | tail -8
done
exit $status
