#!/usr/bin/env bash
# wine32_root.sh removes only folders it made, makes a root beside its place so that a
# failed set-up leaves nothing half-made where the root belongs, and keeps the root
# locked (shared) while a program runs inside it.
#   wine_root_safety_test.sh SOURCE_DIR WORK_DIR
set -euo pipefail
src=$1 work=$2
if [ "$(id -u)" != 0 ] && ! sudo -n true 2>/dev/null; then
  echo "skipped: making a root needs root or sudo without a password"; exit 77
fi
# The folders made through sudo are root's: they go the same way.
clean() { if [ "$(id -u)" = 0 ]; then rm -rf "$work"; else sudo -n rm -rf --one-file-system "$work"; fi; }
clean
trap clean EXIT
mkdir -p "$work/bin"
# A debootstrap that fails half-way, as one cut off by the network does.
printf '#!/bin/sh\nfor a; do target=$a; [ -d "$a" ] && break; done\ntouch "$target/half-made"\nexit 1\n' >"$work/bin/debootstrap"
chmod +x "$work/bin/debootstrap"
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
prepare() {
  VK_DEBOOTSTRAP="$work/bin/debootstrap" VK_WINE32_ROOT=$1 "$src/scripts/wine32_root.sh" prepare >"$work/out" 2>&1
}

# A folder in the way that the script did not make is left as it is.
mkdir -p "$work/victim"
echo mine >"$work/victim/keep"
if prepare "$work/victim"; then fail "prepare succeeded over a folder it did not make"; fi
[ -f "$work/victim/keep" ] || fail "prepare removed a folder it did not make"
grep -q "in the way" "$work/out" || fail "no reason given: $(cat "$work/out")"

# A failed making leaves no root in place, only the marked folder beside it, which the
# next attempt may remove.
if prepare "$work/fresh"; then fail "prepare succeeded though debootstrap failed"; fi
[ ! -e "$work/fresh" ] || fail "a failed set-up left $work/fresh in place"
[ -f "$work/fresh.new/.velkaris-root" ] || fail "the folder beside the root carries no marker"
if prepare "$work/fresh"; then fail "prepare succeeded the second time"; fi
[ -f "$work/fresh.new/half-made" ] && [ ! -e "$work/fresh" ] || fail "the second attempt did not start again beside the root"

# While a program runs inside the machine's root, the root cannot be locked for changing.
if "$src/scripts/wine32_root.sh" usable >/dev/null 2>&1; then
  lock=$(sed -n 's/^recipe=\([0-9]*\)$/\1/p' "$src/scripts/wine32_root.sh")
  lock=${VK_WINE32_ROOT:-/var/lib/velkaris/wine32-$lock}.lock
  "$src/scripts/wine32_root.sh" enter sh -c "touch '$work/inside'; sleep 3" &
  inside=$!
  for _ in $(seq 1 100); do [ -e "$work/inside" ] && break; sleep 0.1; done
  [ -e "$work/inside" ] || fail "the program inside did not start"
  if [ ! -f "$lock" ] || flock -n -x "$lock" true; then fail "the root could be locked for changing while in use"; fi
  wait "$inside" || fail "the program inside failed"
else
  echo "the lock is not tried: 32-bit programs do not run here"
fi
[ "$failures" = 0 ] || exit 1
echo ok
