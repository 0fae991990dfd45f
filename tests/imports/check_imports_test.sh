#!/usr/bin/env bash
# The import check itself: a program importing a DLL outside the list fails, by that
# DLL's name; a clean one passes; a file that is no program, a missing one and an empty
# list fail rather than pass unread.
#   check_imports_test.sh OBJDUMP ALLOWED-LIST OUTSIDE-PROGRAM CLEAN-PROGRAM
set -uo pipefail
objdump=$1 list=$2 outside=$3 clean=$4
check=$(dirname "$0")/check_imports.sh
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
: >"$work/empty.txt"
printf 'not a program\n' >"$work/text.exe"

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

expect outside-dll-refused 1 "imports DLLs that Windows does not ship: vk_outside_dll\.dll$" \
  "$objdump" "$list" "$outside"
expect clean-program-passes 0 "kernel32\.dll" "$objdump" "$list" "$clean"
expect one-bad-program-fails-the-run 1 "vk_outside_dll\.dll" "$objdump" "$list" "$clean" "$outside"
expect not-a-program 1 "cannot read it|no imported DLL" "$objdump" "$list" "$work/text.exe"
expect missing-program 1 "missing" "$objdump" "$list" "$work/absent.exe"
expect empty-list 2 "names no DLL" "$objdump" "$work/empty.txt" "$clean"
exit $((failures > 0))
