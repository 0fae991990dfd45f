#!/usr/bin/env bash
# The Wine that runs the 32-bit release build: Debian 13's Wine 10 with its 32-bit loader
# (wine32:i386), in a Debian 13 root made from Debian's packages only and kept outside the
# checkout, so that every clone on the machine shares it.
#
#   scripts/wine32_root.sh prepare            make the root (idempotent; done by setup.sh)
#   scripts/wine32_root.sh usable             print the route and exit 0 when 32-bit programs
#                                             run here; else print why and exit 1
#   scripts/wine32_root.sh enter CMD [ARGS]   run CMD inside the root
#
# Two routes, chosen by what the kernel allows:
# - native: the kernel runs 32-bit code (scripts/cpu32_probe.c), so the 32-bit loader and
#   the program run on the processor itself.
# - emulated: the kernel runs no 32-bit code at all (some virtual machines). Debian 13's
#   static qemu-i386 (QEMU 10; Debian 12's 7.2 breaks threads and exceptions) is registered
#   for i386 ELF files in a binfmt_misc of a user namespace of our own (kernel 6.7 or
#   later), so the 32-bit loader and the program run emulated while the wine server and the
#   64-bit helpers (explorer, wineboot) run natively. Nothing is registered for the machine.
#   A page fault in emulated 32-bit code reaches the program as an illegal instruction.
#
# `enter` runs CMD in a user and mount namespace of its own, the caller mapped to root:
# /proc, /dev, /tmp (the X and Wine server sockets) and the checkout are bound at their
# own paths inside the root, each with whatever is mounted below it (a user namespace
# may not bind a folder without its submounts), and all of it ends with the namespace's last process, so
# nothing is left to undo and no root rights are needed. CMD keeps the caller's
# environment and working folder.
#
# Failures say why in one line and exit with the step's code:
#   10 debootstrap   11 packages   12 the root lacks the 32-bit Wine or qemu-i386
#   13 no user namespace or binfmt_misc here   14 the program inside exited with 125
#
# Env: VK_WINE32_ROOT (default /var/lib/velkaris/wine32), VK_DEBIAN_MIRROR (default: the
# machine's own Debian mirror).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
root=${VK_WINE32_ROOT:-/var/lib/velkaris/wine32}
ready="$root/.velkaris-ready"
# Bumped whenever the list of what the root holds changes, so an older root is redone.
recipe=3
qemu=/usr/libexec/qemu-binfmt/i386-binfmt-P

fail() { local code=$1; shift; echo "wine32: $*" >&2; exit "$code"; }

# Empty when this machine runs 32-bit code; otherwise why not.
cpu32_refusal() {
  local probe="$top/build/cpu32_probe"
  if [ ! -x "$probe" ] || [ "$top/scripts/cpu32_probe.c" -nt "$probe" ]; then
    cc -O2 -no-pie -o "$probe" "$top/scripts/cpu32_probe.c" 2>/dev/null || { echo "cannot build scripts/cpu32_probe.c"; return; }
  fi
  "$probe" 2>&1 >/dev/null || true
}

# Empty when a user namespace can mount a binfmt_misc of its own; otherwise why not.
private_binfmt_refusal() {
  local out
  out=$(unshare --user --map-root-user --mount --propagation private \
    sh -c 'mount -t binfmt_misc binfmt_misc /proc/sys/fs/binfmt_misc' 2>&1) && return 0
  case "$out" in
    *unshare*) echo "cannot make a user namespace (${out##*: }); a process inside a chroot cannot, enter the machine with pivot_root instead" ;;
    *) echo "the kernel gives a user namespace no binfmt_misc of its own (needs Linux 6.7 or later; this is $(uname -r))" ;;
  esac
}

# native or emulated; why neither on stdout and status 1.
route() {
  local refusal
  refusal=$(cpu32_refusal)
  [ -n "$refusal" ] || { echo native; return 0; }
  local binfmt
  binfmt=$(private_binfmt_refusal)
  [ -n "$binfmt" ] || { echo emulated; return 0; }
  echo "$refusal, and qemu-i386 cannot stand in: $binfmt"
  return 1
}

as_root() {
  if [ "$(id -u)" = 0 ]; then "$@"
  elif command -v sudo >/dev/null 2>&1; then sudo -E "$@"
  else fail 1 "needs root or sudo to $1; run as root or install sudo"
  fi
}

mirror() {
  [ -n "${VK_DEBIAN_MIRROR:-}" ] && { echo "$VK_DEBIAN_MIRROR"; return; }
  local uri
  uri=$(awk '/^URIs:/ {print $2; exit}' /etc/apt/sources.list.d/debian.sources 2>/dev/null || true)
  [ -n "$uri" ] || uri=$(awk '$1 == "deb" && $2 !~ /security/ {print $2; exit}' /etc/apt/sources.list 2>/dev/null || true)
  echo "${uri:-http://deb.debian.org/debian}"
}

# Runs a shell command as root inside the root, /proc and /dev bound.
in_root() {
  as_root unshare --mount --propagation private sh -c '
    mount --bind /proc "$1/proc" && mount --rbind /dev "$1/dev" &&
    exec chroot "$1" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin DEBIAN_FRONTEND=noninteractive sh -ec "$2"' \
    sh "$root" "$1"
}

# The X client libraries Wine loads, in both architectures.
x_libraries="libxrender1 libxrandr2 libxi6 libxcursor1 libxinerama1 libxcomposite1 libxext6 libxfixes3"
x_libraries="$x_libraries libxxf86vm1 libfreetype6 libfontconfig1"

prepare() {
  if [ -f "$ready" ] && [ "$(cat "$ready")" = "$recipe" ]; then return 0; fi
  command -v debootstrap >/dev/null 2>&1 || fail 10 "debootstrap is missing (scripts/setup.sh installs it)"
  local log="$top/build/wine32-root.log"
  as_root rm -rf "$(dirname "$root")/wine-wow64"  # the root of an earlier recipe
  if [ ! -f "$root/.velkaris-base" ]; then
    echo "setup: making the Debian 13 root of the 32-bit Wine in $root (about 5 minutes, once a machine)"
    as_root rm -rf "$root"
    as_root mkdir -p "$(dirname "$root")"
    as_root debootstrap --variant=minbase --include=ca-certificates trixie "$root" "$(mirror)" >"$log" 2>&1 ||
      fail 10 "debootstrap of Debian 13 into $root failed (see $log)"
    as_root touch "$root/.velkaris-base"
  else
    echo "setup: bringing the Debian 13 root of the 32-bit Wine in $root up to date"
  fi
  # The end-to-end tests run xdotool and ImageMagick's import from inside Wine, so they
  # are needed inside the root too. i386 packages whose set-up runs their own 32-bit
  # tools (glib's schema compiler, the pixbuf loader cache) report "Exec format error"
  # here; Wine uses neither.
  local i386_libraries
  i386_libraries=$(for p in $x_libraries; do printf '%s:i386 ' "$p"; done)
  in_root "
    dpkg --add-architecture i386
    apt-get update -q
    apt-get install -y -q --no-install-recommends wine wine64 libwine wine32:i386 qemu-user \
      fonts-wqy-microhei xdotool imagemagick $x_libraries $i386_libraries
    apt-get clean" >>"$log" 2>&1 ||
    fail 11 "installing Wine, qemu-user and the X tools into the Debian 13 root failed (see $log)"
  [ -x "$root/usr/lib/wine/wine" ] && [ -e "$root$qemu" ] && [ -x "$root/usr/bin/xdotool" ] ||
    fail 12 "the Debian 13 root has no 32-bit Wine loader, qemu-i386 or xdotool (see $log)"
  echo "$recipe" | as_root tee "$ready" >/dev/null
}

usable() {
  [ -f "$ready" ] && [ "$(cat "$ready")" = "$recipe" ] ||
    { echo "there is no Debian 13 root with the 32-bit Wine in $root (scripts/setup.sh makes it)"; return 1; }
  route
}

# The i386 ELF header (any type but core files) and its mask, as qemu's own binfmt lists
# give them. Flags: O hands the interpreter the open file, P keeps argv[0], F opens the
# interpreter now, outside the chroot.
i386_magic='\x7fELF\x01\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x02\x00\x03\x00'
i386_mask='\xff\xff\xff\xff\xff\xfe\xfe\x00\xff\xff\xff\xff\xff\xff\xff\xff\xfe\xff\xff\xff'

enter() {
  local how
  how=$(usable) || fail 13 "cannot run 32-bit programs here: $how"
  local register=""
  [ "$how" = emulated ] && register=":velkaris-i386:M::$i386_magic:$i386_mask:$root$qemu:OPF"
  local status=0
  unshare --user --map-root-user --mount --propagation private sh -c '
    root=$1 top=$2 register=$3; shift 3
    if [ -n "$register" ]; then
      mount -t binfmt_misc binfmt_misc /proc/sys/fs/binfmt_misc &&
        printf "%s" "$register" >/proc/sys/fs/binfmt_misc/register || exit 125
    fi
    mount --rbind /proc "$root/proc" && mount --rbind /dev "$root/dev" &&
      mount --rbind /tmp "$root/tmp" || exit 125
    case "$top" in /tmp/*) ;; *) mkdir -p "$root$top" && mount --rbind "$top" "$root$top" || exit 125 ;; esac
    exec chroot "$root" sh -c "cd \"\$0\" && exec \"\$@\"" "$PWD" "$@"' \
    sh "$root" "$top" "$register" "$@" || status=$?
  [ "$status" != 125 ] || fail 14 "could not set up the namespace of the Debian 13 root (or the program exited with 125)"
  return "$status"
}

mkdir -p "$top/build"
case "${1:-}" in
  prepare) prepare ;;
  usable) usable ;;
  enter) shift; [ $# -gt 0 ] || fail 2 "usage: scripts/wine32_root.sh enter COMMAND [ARGS...]"; enter "$@" ;;
  *) echo "usage: scripts/wine32_root.sh prepare | usable | enter COMMAND [ARGS...]" >&2; exit 2 ;;
esac
