#!/bin/sh
# Runs a Windows test program (EMULATOR PROGRAM ARGS...), or a test script that starts
# Wine programs, with its output going to files, and hands the output on once it has
# ended, with its status.
#
# Wine's helper processes (the desktop, rpcss, services) end when no program has used
# them for a while, and the next program to need them starts them again; they inherit
# that program's output and outlive it. Were it CTest's pipe, CTest would wait for them
# too: a test that had passed was then held until its time-out. Given files, they hold
# nothing that anyone waits on.
out=$(mktemp) || exit 1
err=$(mktemp) || exit 1
trap 'rm -f "$out" "$err"' EXIT
"$@" >"$out" 2>"$err"
status=$?
cat "$out"
cat "$err" >&2
exit "$status"
