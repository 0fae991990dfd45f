#!/usr/bin/env bash
# The Wine that runs the 32-bit release build. Debian 12's Wine cannot run 32-bit
# programs on machines without 32-bit user space; Debian 13's Wine (10.0) can, in its
# WoW64 mode, inside a 64-bit process. It lives in a Debian 13 root made from Debian's
# packages only, kept outside the checkout so that every clone of this machine shares it.
#
#   scripts/wow64.sh prepare            make the root (idempotent; done by setup.sh)
#   scripts/wow64.sh usable             exit 0 when the root is there and this machine
#                                       can run 32-bit code; else say why, exit 1
#   scripts/wow64.sh enter CMD [ARGS]   run CMD inside the root
#
# WoW64 still runs the 32-bit code on the processor, in its 32-bit mode: a kernel or
# hypervisor that switches that mode off for user programs (seen on some virtual
# machines) leaves no way to run the release build. `prepare` asks first (scripts/
# cpu32_probe.c) and makes no root there.
#
# `enter` runs CMD in a mount namespace of its own, where /proc, /dev, /tmp (the X and
# Wine server sockets) and the checkout are bound at their own paths inside the root:
# the mounts end with the last process of the namespace, so nothing is left to undo.
# CMD keeps the caller's environment and working folder.
#
# Env: VK_WOW64_ROOT (default /var/lib/velkaris/wine-wow64), VK_DEBIAN_MIRROR (default:
# the machine's own Debian mirror).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
root=${VK_WOW64_ROOT:-/var/lib/velkaris/wine-wow64}
ready="$root/.velkaris-ready"
# Bumped whenever the list of what the root holds changes, so an older root is redone.
recipe=1

die() { echo "wow64: $*" >&2; exit 1; }

# Empty when this machine runs 32-bit code; otherwise why not.
cpu32_refusal() {
  local probe="$top/build/cpu32_probe"
  if [ ! -x "$probe" ] || [ "$top/scripts/cpu32_probe.c" -nt "$probe" ]; then
    cc -O2 -no-pie -o "$probe" "$top/scripts/cpu32_probe.c" 2>/dev/null || { echo "cannot build scripts/cpu32_probe.c"; return; }
  fi
  "$probe" 2>&1 >/dev/null || true
}

# Runs a command as root: directly, or through sudo (keeping the environment).
as_root() {
  if [ "$(id -u)" = 0 ]; then "$@"
  elif command -v sudo >/dev/null 2>&1; then sudo -E "$@"
  else die "needs root or sudo to $1; run as root or install sudo"
  fi
}

mirror() {
  [ -n "${VK_DEBIAN_MIRROR:-}" ] && { echo "$VK_DEBIAN_MIRROR"; return; }
  local uri
  uri=$(awk '/^URIs:/ {print $2; exit}' /etc/apt/sources.list.d/debian.sources 2>/dev/null || true)
  [ -n "$uri" ] || uri=$(awk '$1 == "deb" && $2 !~ /security/ {print $2; exit}' /etc/apt/sources.list 2>/dev/null || true)
  echo "${uri:-http://deb.debian.org/debian}"
}

# Runs a shell command inside the root with /proc and /dev bound, as root.
in_root() {
  as_root unshare --mount --propagation private sh -c '
    mount --bind /proc "$1/proc" && mount --rbind /dev "$1/dev" &&
    exec chroot "$1" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin DEBIAN_FRONTEND=noninteractive sh -ec "$2"' \
    sh "$root" "$1"
}

prepare() {
  if [ -f "$ready" ] && [ "$(cat "$ready")" = "$recipe" ]; then return 0; fi
  local refusal
  refusal=$(cpu32_refusal)
  if [ -n "$refusal" ]; then
    echo "setup: no 32-bit Wine here: $refusal; the 32-bit build's Windows tests will be skipped"
    return 0
  fi
  command -v debootstrap >/dev/null 2>&1 || die "debootstrap is missing (scripts/setup.sh installs it)"
  local work="$root.new"
  echo "setup: making the Debian 13 root for the 32-bit Wine in $root (a few minutes, once)"
  as_root rm -rf "$work"
  as_root mkdir -p "$(dirname "$root")"
  as_root debootstrap --variant=minbase trixie "$work" "$(mirror)" >"$top/build/wow64-debootstrap.log" 2>&1 ||
    die "debootstrap of Debian 13 failed (see build/wow64-debootstrap.log)"
  local saved=$root
  root=$work
  # Wine 10 with its 64-bit parts, the X libraries it uses, and the CJK font of the
  # dialogs. The 32-bit Windows DLLs come from the i386 package, unpacked: its Unix
  # parts are not needed, as WoW64 runs 32-bit code inside the 64-bit process.
  in_root '
    apt-get update -q
    apt-get install -y -q --no-install-recommends wine64 libwine fonts-wqy-microhei \
      libxrandr2 libxi6 libxfixes3 libxcursor1 libxinerama1 libxcomposite1 libxxf86vm1
    dpkg --add-architecture i386
    apt-get update -q
    cd /tmp && rm -rf libwine-i386 libwine_*_i386.deb
    apt-get download libwine:i386
    dpkg -x libwine_*_i386.deb libwine-i386
    cp -a libwine-i386/usr/lib/i386-linux-gnu/wine/i386-windows/. /usr/lib/x86_64-linux-gnu/wine/i386-windows/
    rm -rf libwine-i386 libwine_*_i386.deb
    apt-get clean' >"$top/build/wow64-packages.log" 2>&1 ||
    die "installing Wine into the Debian 13 root failed (see build/wow64-packages.log)"
  [ -f "$work/usr/lib/x86_64-linux-gnu/wine/i386-windows/kernel32.dll" ] ||
    die "the Debian 13 root has no 32-bit Windows DLLs"
  root=$saved
  as_root rm -rf "$root"
  as_root mv "$work" "$root"
  echo "$recipe" | as_root tee "$ready" >/dev/null
}

usable() {
  local refusal
  refusal=$(cpu32_refusal)
  [ -z "$refusal" ] || { echo "$refusal"; return 1; }
  [ -f "$ready" ] || { echo "there is no Debian 13 root with Wine in $root (scripts/setup.sh makes it)"; return 1; }
}

enter() {
  [ -f "$ready" ] || die "no Debian 13 root in $root: run scripts/setup.sh"
  local user
  user="$(id -u):$(id -g)"
  as_root unshare --mount --propagation private sh -c '
    root=$1 top=$2 user=$3; shift 3
    mount --bind /proc "$root/proc" && mount --rbind /dev "$root/dev" &&
      mount --rbind /tmp "$root/tmp" || exit 125
    case "$top" in /tmp/*) ;; *) mkdir -p "$root$top" && mount --bind "$top" "$root$top" || exit 125 ;; esac
    exec chroot --userspec="$user" "$root" sh -c "cd \"\$0\" && exec \"\$@\"" "$PWD" "$@"' \
    sh "$root" "$top" "$user" "$@"
}

mkdir -p "$top/build"
case "${1:-}" in
  prepare) prepare ;;
  usable) usable ;;
  enter) shift; [ $# -gt 0 ] || die "usage: scripts/wow64.sh enter COMMAND [ARGS...]"; enter "$@" ;;
  *) echo "usage: scripts/wow64.sh prepare | usable | enter COMMAND [ARGS...]" >&2; exit 2 ;;
esac
