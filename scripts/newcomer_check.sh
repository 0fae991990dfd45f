#!/usr/bin/env bash
# Tries the README's two commands as a newcomer would: in a fresh Debian 12 root
# (debootstrap minbase, no locale set), on a clone of this checkout's HEAD, entered
# with an empty environment. Fails when either command fails.
#   scripts/newcomer_check.sh [ROOT_DIR]     (default build/newcomer; needs root)
# The root is made anew each time; its output goes to ROOT_DIR.log.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
root=${1:-$top/build/newcomer}
[ "$(id -u)" = 0 ] || { echo "newcomer: needs root (debootstrap, mounts)" >&2; exit 1; }
mirror=$(awk '/^URIs:/ {print $2; exit}' /etc/apt/sources.list.d/debian.sources 2>/dev/null || true)
mirror=${mirror:-http://deb.debian.org/debian}

cleanup() {
  for m in "$root/tmp/.X11-unix" "$root/dev/pts" "$root/dev" "$root/proc"; do
    mountpoint -q "$m" && umount -l "$m"
  done
  return 0
}
trap cleanup EXIT
cleanup
rm -rf "$root"
echo "newcomer: making a fresh Debian 12 root in $root"
debootstrap --variant=minbase --include=git,ca-certificates,sudo bookworm "$root" "$mirror" >"$root.log" 2>&1
mount --bind /proc "$root/proc"
mount --rbind /dev "$root/dev"
git clone -q "$top" "$root/root/velkaris"

# The new root is entered with pivot_root, as container tools do, not chroot: a process
# in a chroot may not make user namespaces, which the 32-bit Wine's root uses where qemu
# runs the 32-bit code. The Debian 13 root of that Wine is made inside the new machine,
# not shared.
run() {
  echo "newcomer: $1"
  local start=$SECONDS
  unshare --mount --propagation private sh -c '
    root=$1; shift
    mount --rbind "$root" "$root" && cd "$root" && mkdir -p .old-root &&
      pivot_root . .old-root && umount -l /.old-root && rmdir /.old-root || exit 125
    cd /root/velkaris && exec "$@"' \
    sh "$root" env -i HOME=/root PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
    bash -lc "$1" >>"$root.log" 2>&1 || { echo "newcomer: '$1' failed (see $root.log)"; exit 1; }
  echo "newcomer: '$1' passed in $((SECONDS - start)) s"
}
run scripts/run.sh
cp "$root/root/velkaris/build/screenshots/velkaris.png" "$top/build/newcomer-velkaris.png"
echo "newcomer: the run's screenshot is in build/newcomer-velkaris.png"
run scripts/test.sh
tail -n 3 "$root.log"
