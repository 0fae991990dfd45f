#!/bin/sh
# Runs the GoogleTest cases of a Windows test program that match FILTER (one case, or a
# suite as "Suite.*") and tells CTest only what happened:
# - failed: the program failed or timed out, a case failed, or no case ran at all (a
#   filter that matches nothing, a program that ends before its tests);
# - skipped: every case that ran skipped itself (the line "velkaris: skipped ..." is what
#   CTest's SKIP_REGULAR_EXPRESSION looks for; no exit status means "skipped");
# - passed: at least one case passed and none failed; cases that skipped are listed.
#
# The output goes to LOG while the program runs, not to CTest's pipe: Wine's helper
# processes (the desktop, services) that the program starts inherit its output and
# outlive it, and CTest would wait for them. The program gets TIMEOUT seconds, less than
# CTest's own, so that a hung suite's output is still shown and LOG keeps it.
#   run_test_suite.sh TIMEOUT LOG EMULATOR PROGRAM FILTER
limit=$1 log=$2 emulator=$3 program=$4 filter=$5
mkdir -p "$(dirname "$log")" || exit 1
timeout -k 10 "$limit" "$emulator" "$program" "--gtest_filter=$filter" >"$log" 2>&1
status=$?
cat "$log"
case $status in
  0) ;;
  124|137) echo "velkaris: timed out after $limit s; the output is kept in $log"; exit 1 ;;
  *) echo "velkaris: the test program exited with status $status"; exit 1 ;;
esac
# GoogleTest's summary: "[==========] N tests from M test suites ran." and one line per
# case that failed or skipped ("[  FAILED  ] Suite.Case (5 ms)").
# Programs built for Windows may end their lines with CR LF.
cases() { tr -d '\r' <"$log" | grep "^\[  $1 \] .* ([0-9]* ms)\$"; }
ran=$(tr -d '\r' <"$log" | sed -n 's/^\[==========\] \([0-9]*\) tests\{0,1\} from .* ran\..*/\1/p' | tail -n 1)
failed=$(cases "FAILED " | wc -l)
skipped=$(cases SKIPPED | wc -l)
if [ -z "$ran" ] || [ "$ran" -eq 0 ]; then
  echo "velkaris: no test case ran (filter $filter)"; exit 1
fi
if [ "$failed" -gt 0 ]; then
  echo "velkaris: $failed of $ran cases failed, though the program exited with status 0"; exit 1
fi
if [ "$skipped" -ge "$ran" ]; then
  echo "velkaris: skipped: all $ran cases skipped themselves"; exit 0
fi
if [ "$skipped" -gt 0 ]; then
  echo "velkaris: $((ran - skipped)) cases passed; these skipped themselves:"
  cases SKIPPED | sed 's/^\[  SKIPPED \] /  /'
fi
exit 0
