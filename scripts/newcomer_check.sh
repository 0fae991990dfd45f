#!/usr/bin/env bash
# Tries the README's two commands as a newcomer would: in a fresh Debian root (debootstrap
# minbase, no locale set), on a clone of this checkout's HEAD, as a new user account
# with sudo, entered with an empty environment. Fails when either command fails.
#   scripts/newcomer_check.sh [--release bookworm|trixie] [--as-root] [--twice] [ROOT_DIR]
#     (default: bookworm, as the user "newcomer", root build/newcomer-RELEASE; needs root;
#     --twice runs the test command a second time, which must pass as the first did)
# The root is made anew each time; its output goes to ROOT_DIR.log. Every mount is made
# in a mount namespace of this script's own, so none of them reaches the machine.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
release=bookworm as_root="" twice=""
while [ $# -gt 0 ]; do
  case "$1" in
    --release) release=$2; shift 2 ;;
    --as-root) as_root=yes; shift ;;
    --twice) twice=yes; shift ;;
    -*) echo "usage: scripts/newcomer_check.sh [--release bookworm|trixie] [--as-root] [--twice] [ROOT_DIR]" >&2; exit 2 ;;
    *) break ;;
  esac
done
root=${1:-$top/build/newcomer-$release}
[ "$(id -u)" = 0 ] || { echo "newcomer: needs root (debootstrap, mounts)" >&2; exit 1; }
if [ -z "${VK_NEWCOMER_PRIVATE:-}" ]; then
  VK_NEWCOMER_PRIVATE=1 exec unshare --mount --propagation private "$0" --release "$release" ${as_root:+--as-root} \
    ${twice:+--twice} "$root"
fi
mirror=$(awk '/^URIs:/ {print $2; exit}' /etc/apt/sources.list.d/debian.sources 2>/dev/null || true)
mirror=${mirror:-http://deb.debian.org/debian}

# An earlier check's root, made by this script (its marker), on this file system only.
if [ -e "$root" ]; then
  [ -f "$root/.velkaris-newcomer" ] || { echo "newcomer: $root is in the way and was not made by this script" >&2; exit 1; }
  rm -rf --one-file-system "$root"
fi
mkdir -p "$root"
touch "$root/.velkaris-newcomer"
echo "newcomer: making a fresh $release root in $root"
debootstrap --variant=minbase --include=git,ca-certificates,sudo "$release" "$root" "$mirror" >"$root.log" 2>&1
mount --bind /proc "$root/proc"
mount --rbind /dev "$root/dev"
if [ -n "$as_root" ]; then
  user=root home=/root
else
  user=newcomer home=/home/newcomer
  chroot "$root" useradd -m -s /bin/bash -G sudo "$user"
  echo "$user ALL=(ALL) NOPASSWD: ALL" >"$root/etc/sudoers.d/$user"
  chmod 440 "$root/etc/sudoers.d/$user"
fi
git clone -q "$top" "$root$home/velkaris"
chroot "$root" chown -R "$user:" "$home/velkaris"

# The new root is entered with pivot_root, as container tools do, not chroot: a process
# in a chroot may not make user namespaces, which the 32-bit Wine's root uses. The
# Debian 13 root of that Wine is made inside the new machine, not shared.
run() {
  echo "newcomer: $1"
  local start=$SECONDS
  unshare --mount --propagation private sh -c '
    root=$1; shift
    mount --rbind "$root" "$root" && cd "$root" && mkdir -p .old-root &&
      pivot_root . .old-root && umount -l /.old-root && rmdir /.old-root || exit 125
    exec "$@"' \
    sh "$root" setpriv --reuid="$user" --regid="$user" --init-groups \
    env -i HOME="$home" USER="$user" LOGNAME="$user" PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
    bash -lc "cd ~/velkaris && $1" >>"$root.log" 2>&1 || { echo "newcomer: '$1' failed (see $root.log)"; exit 1; }
  echo "newcomer: '$1' passed in $((SECONDS - start)) s"
}
start=$SECONDS
run scripts/run.sh
cp "$root$home/velkaris/build/screenshots/velkaris.png" "$top/build/newcomer-$release-velkaris.png"
echo "newcomer: the run's screenshot is in build/newcomer-$release-velkaris.png"
run scripts/test.sh
[ -z "$twice" ] || run scripts/test.sh
tail -n 3 "$root.log"
echo "newcomer: both commands passed, $((SECONDS - start)) s after the root was made"
