#!/usr/bin/env bash
# Writes a CTest file that reports each of the given tests as skipped, with a reason:
# for a build whose tests cannot run on this machine, so that the summary shows every
# one of them as not run rather than passing over them in silence.
#   skip_tests.sh OUT_DIR REASON < test names, one a line
set -euo pipefail
out=$1 reason=$2
mkdir -p "$out"
{
  echo "# Tests that cannot run here: $reason"
  while IFS= read -r name; do
    [ -n "$name" ] || continue
    printf 'add_test("%s" "/bin/sh" "-c" "echo \\"velkaris: skipped: %s\\"")\n' "$name" "${reason//\"/}"
    printf 'set_tests_properties("%s" PROPERTIES SKIP_REGULAR_EXPRESSION "velkaris: skipped:")\n' "$name"
  done
} >"$out/CTestTestfile.cmake"
