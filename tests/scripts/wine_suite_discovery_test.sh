#!/usr/bin/env bash
# WineSuiteDiscovery.cmake registers one CTest test per case (or per suite) of a Windows
# test program's listing; a failed or empty listing is never kept (the next run lists
# again), and Wine's helpers that the listing leaves running do not hold CTest's pipe.
#   wine_suite_discovery_test.sh SOURCE_DIR WORK_DIR
set -euo pipefail
src=$1 work=$2
rm -rf "$work"; mkdir -p "$work/run"; cd "$work"

# The stand-in for Wine plays the listing that the file "mode" names.
cat >emulator <<EOF
#!/bin/sh
case \$(cat "$work/mode") in
  list) printf 'S.\r\n  A\r\n  B\r\nP/T.  # TypeParam = int\r\n  C/0  # GetParam() = 1\r\n' ;;
  empty) ;;
  fail) echo "wine: could not load the program" >&2; exit 3 ;;
esac
# Each listing leaves a helper; each writes its answer whole, by a rename, so that the
# check below never reads one that another is still writing.
(sleep 0.2; readlink /proc/self/fd/3 3>&1 >"$work/helper-stdout.\$\$" && mv "$work/helper-stdout.\$\$" "$work/helper-stdout") &
EOF
chmod +x emulator
touch program
configure() {  # per-suite: ON or OFF
  cat >run/CTestTestfile.cmake <<EOF
set(vk_program [==[$work/program]==])
set(vk_emulator [==[$work/emulator]==])
set(vk_launcher "")
set(vk_prefix "t.")
set(vk_per_suite $1)
set(vk_tests_file [==[$work/run/tests.cmake]==])
set(vk_log_dir [==[$work/logs]==])
set(vk_timeout 300)
set(vk_resource_lock "")
set(vk_environment "")
include([==[$src/cmake/WineSuiteDiscovery.cmake]==])
EOF
}
names() { ctest --test-dir run -N 2>/dev/null | sed -n 's/^ *Test *#[0-9]*: //p' | tr '\n' ' '; }
failures=0
expect() {  # what, expected names
  local got
  got=$(names)
  [ "$got" = "$2" ] || { echo "FAIL: $1: registered '$got', expected '$2'"; failures=$((failures + 1)); }
}

configure OFF
echo fail >mode
expect "a failed listing" "t.listing "
[ ! -e run/tests.cmake ] || { echo "FAIL: a failed listing was kept"; failures=$((failures + 1)); }
echo list >mode
expect "the listing after a failed one" "t.S.A t.S.B t.P/T.C/0 "
echo fail >mode
expect "a kept listing, the program unchanged" "t.S.A t.S.B t.P/T.C/0 "
echo empty >mode
touch -d '+1 minute' program
expect "an empty listing" "t.listing "
expect "the run after an empty listing" "t.listing "
echo list >mode
expect "the listing after an empty one" "t.S.A t.S.B t.P/T.C/0 "
configure ON
rm -f run/tests.cmake
expect "one test per suite" "t.S t.P/T "

for _ in $(seq 1 50); do [ -s helper-stdout ] && break; sleep 0.1; done
helper_stdout=$(cat helper-stdout 2>/dev/null || true)
case "$helper_stdout" in
  pipe:*|"") echo "FAIL: a helper the listing left running holds '$helper_stdout'"; failures=$((failures + 1)) ;;
esac
[ "$failures" = 0 ] || exit 1
echo ok
