#!/usr/bin/env bash
# setup.sh, run by a user who is not root on a machine without sudo and with packages
# missing, stops with one line that says what to do (not "sudo: command not found").
#   setup_without_root_test.sh SOURCE_DIR
set -euo pipefail
src=$1
[ "$(id -u)" = 0 ] || { echo "skipped: needs root to run the script as another user"; exit 77; }
# The user must reach the script and the commands: a checkout under /root is closed to
# it, so both are copied to a folder of their own under /tmp.
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
chmod 755 "$tmp"
mkdir -p "$tmp/bin" "$tmp/velkaris"
cp -r "$src/scripts" "$tmp/velkaris/"
# Every command of the machine but sudo, and a dpkg-query that finds nothing installed.
for f in /usr/local/bin/* /usr/bin/* /bin/*; do
  name=${f##*/}
  [ "$name" = sudo ] || [ -e "$tmp/bin/$name" ] || ln -s "$f" "$tmp/bin/$name"
done
rm -f "$tmp/bin/dpkg-query"
printf '#!/bin/sh\nexit 1\n' >"$tmp/bin/dpkg-query"
chmod -R a+rX "$tmp"
out=$(setpriv --reuid=nobody --regid=nogroup --clear-groups env -i PATH="$tmp/bin" HOME=/nonexistent \
  bash "$tmp/velkaris/scripts/setup.sh" 2>&1) && { echo "FAIL: setup.sh succeeded without root: $out"; exit 1; }
last=$(printf '%s\n' "$out" | tail -n 1)
case "$last" in
  "setup: installing needs root; run as root or install sudo"*) echo "ok: $last" ;;
  *) echo "FAIL: the last line does not say what to do: $out"; exit 1 ;;
esac
