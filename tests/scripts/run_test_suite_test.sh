#!/usr/bin/env bash
# run_test_suite.sh tells CTest only what happened: a suite passes when at least one case
# ran and none failed, is skipped only when every case skipped itself, and exit status 77
# means nothing special. A hung program's output is shown and kept; no program of the
# suite, nor one it leaves running, writes into CTest's pipe.
#   run_test_suite_test.sh SOURCE_DIR WORK_DIR
set -euo pipefail
src=$1 work=$2
runner=$src/cmake/run_test_suite.sh
rm -rf "$work"; mkdir -p "$work"; cd "$work"

# The stand-in for Wine: "emulator PROGRAM --gtest_filter=..." plays the scenario PROGRAM.
cat >emulator <<'EOF'
#!/bin/sh
ok() { printf '[       OK ] %s (3 ms)\n' "$1"; }
skip() { printf '[  SKIPPED ] %s (0 ms)\n' "$1"; }
failed() { printf '[  FAILED  ] %s (5 ms)\n' "$1"; }
ran() { printf '[==========] %s tests from 1 test suite ran. (9 ms total)\n' "$1"; }
case $1 in
  pass) ok S.A; ok S.B; ran 2 ;;
  pass-crlf) printf '[       OK ] S.A (3 ms)\r\n[==========] 1 test from 1 test suite ran. (3 ms total)\r\n' ;;
  none) ran 0 ;;
  silent) ;;
  all-skipped) skip S.A; skip S.B; ran 2 ;;
  some-skipped) ok S.A; skip S.B; ran 2 ;;
  failed-but-0) ok S.A; failed 'P/S.B/0, where GetParam() = 1'; ran 2 ;;
  exit-77) ok S.A; ran 1; exit 77 ;;
  exit-1) ok S.A; ran 1; exit 1 ;;
  hang) echo "started S.A"; sleep 30 ;;
  helper) ok S.A; ran 1
    # A helper that outlives the program, as Wine's desktop does.
    (sleep 0.2; readlink /proc/self/fd/3 3>&1 >"$PWD/helper-stdout") & ;;
esac
EOF
chmod +x emulator

failures=0
# scenario, expected exit status, expected skip line (yes/no), text the output must hold
while read -r scenario status skipline needle; do
  needle=${needle//_/ }
  out=$(/bin/sh "$runner" 5 "$work/logs/$scenario.log" "$work/emulator" "$scenario" 'S.*' 2>&1) && got=0 || got=$?
  marked=no; case "$out" in *"velkaris: skipped:"*) marked=yes ;; esac
  if [ "$got" != "$status" ] || [ "$marked" != "$skipline" ] || { [ "$needle" != - ] && [[ "$out" != *"$needle"* ]]; }; then
    echo "FAIL: $scenario: status $got (expected $status), skip line $marked (expected $skipline), output:"
    echo "$out"
    failures=$((failures + 1))
  fi
done <<'EOF'
pass          0 no  -
pass-crlf     0 no  -
none          1 no  no_test_case_ran
silent        1 no  no_test_case_ran
all-skipped   0 yes all_2_cases_skipped
some-skipped  0 no  S.B
failed-but-0  1 no  1_of_2_cases_failed
exit-77       1 no  status_77
exit-1        1 no  status_1
hang          1 no  timed_out_after_5_s
helper        0 no  -
EOF
# The needles above are written with _ for spaces, to keep the table one word a column.

grep -q "started S.A" logs/hang.log || { echo "FAIL: the hung program's output is not kept in its log"; failures=$((failures + 1)); }
for _ in $(seq 1 50); do [ -s helper-stdout ] && break; sleep 0.1; done
case "$(cat helper-stdout 2>/dev/null)" in
  "$work"/logs/*) ;;
  *) echo "FAIL: a helper the program left running writes to $(cat helper-stdout 2>/dev/null), not to the log"; failures=$((failures + 1)) ;;
esac
[ "$failures" = 0 ] || exit 1
echo "ok"
