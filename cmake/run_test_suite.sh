#!/bin/sh
# Runs one GoogleTest suite of a Windows test program and hands CTest its outcome: the
# program's own status when it failed; else 77, CTest's "skipped", when any case skipped
# itself; else 0. A suite with a failed case is thus never shown as skipped.
# The output goes to a file first, for the reason run_detached_output.sh gives.
#   run_test_suite.sh EMULATOR PROGRAM SUITE
out=$(mktemp) || exit 1
trap 'rm -f "$out"' EXIT
"$1" "$2" "--gtest_filter=$3.*" >"$out" 2>&1
status=$?
cat "$out"
[ "$status" = 0 ] || exit "$status"
if grep -q '^\[  SKIPPED \]' "$out"; then exit 77; fi
exit 0
