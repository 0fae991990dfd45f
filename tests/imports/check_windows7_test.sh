#!/usr/bin/env bash
# The Windows 7 check itself: a program importing a function of Windows 8 fails, naming
# it; so does a function left out of the list, and headers that name another system than
# Windows 7; a clean program passes; a file that is no program, a missing one, an empty or
# malformed list fail rather than pass unread.
#   check_windows7_test.sh OBJDUMP FUNCTION-LIST WINDOWS8-PROGRAM OLD-HEADERS-PROGRAM CLEAN-PROGRAM
set -uo pipefail
objdump=$1 list=$2 windows8=$3 old_headers=$4 clean=$5
check=$(dirname "$0")/check_windows7.sh
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
: >"$work/empty.txt"
printf 'not a program\n' >"$work/text.exe"
printf 'kernel32.dll GetTickCount extra\n' >"$work/malformed.txt"
# The list without one function that every program's C runtime start-up imports.
grep -v '^kernel32\.dll SetUnhandledExceptionFilter\b' "$list" >"$work/short.txt"

failures=0
# expect NAME STATUS PATTERN ARGS...: the check's exit status and a line its output has.
expect() {
  local name=$1 status=$2 pattern=$3
  shift 3
  local output rc
  output=$(bash "$check" "$@" 2>&1)
  rc=$?
  if [ "$rc" -ne "$status" ] || ! grep -qE -- "$pattern" <<<"$output"; then
    echo "FAIL $name: status $rc (expected $status), output:"
    printf '%s\n' "$output" | sed 's/^/  /'
    failures=$((failures + 1))
  else
    echo "ok   $name"
  fi
}

expect windows8-function-refused 1 "imports kernel32\.dll!GetSystemTimePreciseAsFileTime, which is not" \
  "$objdump" "$list" "$windows8"
expect clean-program-passes 0 "needs Windows 6\.1; [0-9]+ imported functions, all in Windows 7" \
  "$objdump" "$list" "$clean"
expect unlisted-function-named 1 "imports kernel32\.dll!SetUnhandledExceptionFilter, which is not" \
  "$objdump" "$work/short.txt" "$clean"
expect old-subsystem-version-refused 1 "MajorSubsystemVersion is 5, not 6" "$objdump" "$list" "$old_headers"
expect old-os-version-refused 1 "MinorOSystemVersion is 2, not 1" "$objdump" "$list" "$old_headers"
expect one-bad-program-fails-the-run 1 "GetSystemTimePreciseAsFileTime" "$objdump" "$list" "$clean" "$windows8"
expect not-a-program 1 "cannot read it|no imported function" "$objdump" "$list" "$work/text.exe"
expect missing-program 1 "missing" "$objdump" "$list" "$work/absent.exe"
expect empty-list 2 "names no function" "$objdump" "$work/empty.txt" "$clean"
expect malformed-list 2 "not \"DLL FUNCTION\"" "$objdump" "$work/malformed.txt" "$clean"
exit $((failures > 0))
