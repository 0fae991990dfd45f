#!/usr/bin/env bash
# The Wine that runs the 32-bit release build: Debian 13's Wine 10 with its 32-bit loader
# (wine32:i386), in a Debian 13 root made from Debian's packages only and kept outside the
# checkout, so that every clone on the machine shares it.
#
#   scripts/wine32_root.sh prepare            make the root (idempotent; done by setup.sh,
#                                             the only step that needs root rights)
#   scripts/wine32_root.sh usable             print the route and exit 0 when 32-bit programs
#                                             run here; else print why and exit 1
#   scripts/wine32_root.sh enter CMD [ARGS]   run CMD inside the root, as the caller
#   scripts/wine32_root.sh remove             remove every root this script made
#
# Two routes, chosen by what the kernel allows (VK_WINE32_ROUTE=native or emulated forces
# one, so that a machine that runs 32-bit code can test the emulated route too):
# - native: the kernel runs 32-bit code (scripts/cpu32_probe.c), so the 32-bit loader and
#   the program run on the processor itself.
# - emulated: Debian 13's static qemu-i386 (QEMU 10; Debian 12's 7.2 breaks threads and
#   exceptions) is registered for i386 ELF files in a binfmt_misc of a user namespace of
#   our own (kernel 6.7 or later), so the 32-bit loader and the program run emulated while
#   the wine server and the 64-bit helpers (explorer, wineboot) run natively. Nothing is
#   registered for the machine. A page fault in emulated 32-bit code reaches the program
#   as an illegal instruction.
#
# `enter` runs CMD as the caller, in user and mount namespaces of its own: /proc, /dev and
# /tmp (the X and Wine server sockets) are bound at their own paths inside the root, and
# the checkout is reached through its top folder (/home, /work...) bound there too. All of it
# ends with the namespace's last process, so nothing is left to undo and no root rights
# are needed. CMD keeps the caller's environment and working folder. While anything runs
# inside, the root is locked shared; it is only ever made, under an exclusive lock, in a
# folder beside its place and renamed into it when complete.
#
# Failures say why in one line and exit with the step's code:
#   10 debootstrap   11 packages   12 the root lacks the 32-bit Wine or qemu-i386
#   13 no route here   14 the namespace could not be set up   15 the root is busy
#
# Env: VK_WINE32_ROOT (default /var/lib/velkaris/wine32-RECIPE), VK_DEBIAN_MIRROR
# (default: the machine's own Debian mirror), VK_WINE32_ROUTE, VK_DEBOOTSTRAP (the
# debootstrap command; the tests give a stand-in, which sudo's own PATH would not find).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
# Bumped whenever the list of what the root holds changes. Each recipe has a root of its
# own, so a branch with another recipe never rewrites a root a test is using.
recipe=4
home=/var/lib/velkaris
root=${VK_WINE32_ROOT:-$home/wine32-$recipe}
ready="$root/.velkaris-ready"
marker=.velkaris-root  # made first in every folder this script may remove
lock="$root.lock"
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

# Empty when a user namespace can mount a binfmt_misc of its own; otherwise why not, in
# the failing command's own words.
private_binfmt_refusal() {
  local out
  out=$(unshare --user --map-root-user --mount --propagation private true 2>&1) ||
    { echo "cannot make a user namespace ($out); allow them (sysctl kernel.unprivileged_userns_clone=1, or kernel.apparmor_restrict_unprivileged_userns=0 on Ubuntu), or run outside a chroot"; return; }
  out=$(unshare --user --map-root-user --mount --propagation private \
    sh -c 'mount -t binfmt_misc binfmt_misc /proc/sys/fs/binfmt_misc' 2>&1) && return 0
  echo "a user namespace cannot mount a binfmt_misc of its own ($out; Linux 6.7 or later can, this is $(uname -r))"
}

# native or emulated; why neither on stdout and status 1.
route() {
  local refusal binfmt
  case "${VK_WINE32_ROUTE:-}" in
    native)
      refusal=$(cpu32_refusal)
      [ -z "$refusal" ] || { echo "VK_WINE32_ROUTE=native, but $refusal"; return 1; }
      echo native; return 0 ;;
    emulated)
      binfmt=$(private_binfmt_refusal)
      [ -z "$binfmt" ] || { echo "VK_WINE32_ROUTE=emulated, but $binfmt"; return 1; }
      echo emulated; return 0 ;;
    "") ;;
    *) echo "VK_WINE32_ROUTE is '$VK_WINE32_ROUTE'; it may be native, emulated or empty"; return 1 ;;
  esac
  refusal=$(cpu32_refusal)
  [ -n "$refusal" ] || { echo native; return 0; }
  binfmt=$(private_binfmt_refusal)
  [ -n "$binfmt" ] || { echo emulated; return 0; }
  echo "$refusal, and qemu-i386 cannot stand in: $binfmt"
  return 1
}

as_root() {
  if [ "$(id -u)" = 0 ]; then "$@"
  elif command -v sudo >/dev/null 2>&1; then sudo "$@"
  else fail 1 "needs root or sudo to $1; run as root or install sudo"
  fi
}

# A folder this script made: it carries the marker (.velkaris-base in roots of recipe 3
# and before).
made_here() { [ -f "$1/$marker" ] || [ -f "$1/.velkaris-base" ]; }

# Removes a folder this script made, on its own file system only.
remove_made() {
  [ -e "$1" ] || return 0
  made_here "$1" || fail 1 "$1 is in the way and was not made by this script; remove it yourself"
  as_root rm -rf --one-file-system "$1"
}

mirror() {
  [ -n "${VK_DEBIAN_MIRROR:-}" ] && { echo "$VK_DEBIAN_MIRROR"; return; }
  local uri
  uri=$(awk '/^URIs:/ {print $2; exit}' /etc/apt/sources.list.d/debian.sources 2>/dev/null || true)
  [ -n "$uri" ] || uri=$(awk '$1 == "deb" && $2 !~ /security/ {print $2; exit}' /etc/apt/sources.list 2>/dev/null || true)
  case "$uri" in *debian*) echo "$uri" ;; *) echo http://deb.debian.org/debian ;; esac
}

# Runs a shell command as root inside the folder $1, /proc and /dev bound.
in_root() {
  as_root unshare --mount --propagation private sh -c '
    mount --bind /proc "$1/proc" && mount --rbind /dev "$1/dev" &&
    exec chroot "$1" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin DEBIAN_FRONTEND=noninteractive sh -ec "$2"' \
    sh "$1" "$2"
}

# The X client libraries Wine loads, in both architectures.
x_libraries="libxrender1 libxrandr2 libxi6 libxcursor1 libxinerama1 libxcomposite1 libxext6 libxfixes3"
x_libraries="$x_libraries libxxf86vm1 libfreetype6 libfontconfig1"

# Where the checkout is bound inside the root: its top folder, or for a checkout inside a
# folder the root needs for itself, the checkout's own path. /tmp is handled apart.
mount_point() {
  local first=${top#/}; first=${first%%/*}
  case "$first" in
    bin|boot|dev|etc|lib|lib32|lib64|libx32|proc|run|sbin|sys|usr|var) echo "$top" ;;
    *) echo "/$first" ;;
  esac
}

# Makes the root in $root.new, then renames it into place. Runs as root, under the lock.
make_root() {
  [ -f "$ready" ] && return 0
  local log="$top/build/wine32-root.log" new="$root.new"
  remove_made "$new"
  remove_made "$root"
  echo "setup: making the Debian 13 root of the 32-bit Wine in $root (about 5 minutes, once a machine)"
  mkdir -p "$new" && touch "$new/$marker"
  "${VK_DEBOOTSTRAP:-debootstrap}" --variant=minbase --include=ca-certificates trixie "$new" "$(mirror)" >"$log" 2>&1 ||
    fail 10 "debootstrap of Debian 13 into $new failed (see $log)"
  # The end-to-end tests run xdotool and ImageMagick's import from inside Wine, so they
  # are needed inside the root too. i386 packages whose set-up runs their own 32-bit
  # tools (glib's schema compiler, the pixbuf loader cache) report "Exec format error"
  # where the kernel runs no 32-bit code; Wine uses neither. An install cut short
  # before is finished first (dpkg --configure -a).
  local i386_libraries
  i386_libraries=$(for p in $x_libraries; do printf '%s:i386 ' "$p"; done)
  in_root "$new" "
    dpkg --configure -a
    dpkg --add-architecture i386
    apt-get update -q
    apt-get install -y -q --no-install-recommends wine wine64 libwine wine32:i386 qemu-user \
      fonts-wqy-microhei xdotool imagemagick $x_libraries $i386_libraries
    apt-get clean" >>"$log" 2>&1 ||
    fail 11 "installing Wine, qemu-user and the X tools into the Debian 13 root failed (see $log)"
  [ -x "$new/usr/lib/wine/wine" ] && [ -e "$new$qemu" ] && [ -x "$new/usr/bin/xdotool" ] ||
    fail 12 "the Debian 13 root has no 32-bit Wine loader, qemu-i386 or xdotool (see $log)"
  echo "$recipe" >"$new/.velkaris-ready"
  mv "$new" "$root"
}

prepare() {
  mkdir -p "$top/build"
  # No root is made on a machine where it could not run anything.
  local how
  how=$(route) || fail 13 "cannot run 32-bit programs here, so no root is made: $how"
  if [ ! -f "$ready" ]; then
    # debootstrap lives in /usr/sbin, which a normal user's PATH may lack; sudo finds it.
    PATH=$PATH:/usr/sbin:/sbin command -v "${VK_DEBOOTSTRAP:-debootstrap}" >/dev/null 2>&1 ||
      fail 10 "debootstrap is missing (scripts/setup.sh installs it)"
    # Roots of earlier recipes at their old places, which nothing uses any more.
    local old
    for old in "$home/wine-wow64" "$home/wine32"; do
      if [ "$old" != "$root" ] && [ -d "$old" ] && made_here "$old"; then remove_made "$old"; fi
    done
    as_root mkdir -p "$(dirname "$root")"
    as_root touch "$lock"
    as_root env VK_WINE32_ROOT="$root" VK_DEBIAN_MIRROR="$(mirror)" VK_DEBOOTSTRAP="${VK_DEBOOTSTRAP:-debootstrap}" \
      flock -w 1800 "$lock" "$top/scripts/wine32_root.sh" make-root || {
        local status=$?
        # make-root says why itself, with a code of 10 or more; flock's own failure is 1.
        [ "$status" -ge 10 ] || fail 15 "another set-up has been making $root for 30 minutes; try again later"
        exit "$status"
      }
  fi
  # The folder the checkout is bound to inside the root.
  local point
  point=$(mount_point)
  case "$top" in /tmp|/tmp/*) ;; *) [ -d "$root$point" ] || as_root mkdir -p "$root$point" ;; esac
}

# Runs CMD inside the root; the route is $1. The outer namespace maps the caller to root
# for the mounts; the inner one, made at the chroot, maps the caller back to its own uid
# and gid, so that Wine inside owns what the caller owns (its prefixes, and its server
# folder /tmp/.wine-UID, which another user's Wine may not share).
run_inside() {
  local how=$1; shift
  local register=""
  [ "$how" = emulated ] && register=":velkaris-i386:M::$i386_magic:$i386_mask:$root$qemu:OPF"
  local point
  point=$(mount_point)
  case "$top" in /tmp|/tmp/*) ;; *)
    [ -d "$root$point" ] || fail 14 "$root has no folder $point for this checkout; run scripts/setup.sh" ;;
  esac
  exec 8<"$lock"
  flock -s -w 600 8 || fail 15 "$root is being made or changed by another set-up; try again later"
  local status=0 err
  err=$(mktemp)
  unshare --user --map-root-user --mount --propagation private sh -c '
    root=$1 top=$2 point=$3 register=$4 err=$5 uid=$6 gid=$7; shift 7
    step() { "$@" 2>>"$err" || { echo "($*)" >>"$err"; exit 125; }; }
    if [ -n "$register" ]; then
      step mount -t binfmt_misc binfmt_misc /proc/sys/fs/binfmt_misc
      printf "%s" "$register" >/proc/sys/fs/binfmt_misc/register 2>>"$err" ||
        { echo "(registering qemu-i386)" >>"$err"; exit 125; }
    fi
    step mount --rbind /proc "$root/proc"
    step mount --rbind /dev "$root/dev"
    step mount --rbind /tmp "$root/tmp"
    case "$top" in /tmp|/tmp/*) ;; *) step mount --rbind "$point" "$root$point" ;; esac
    : >"$err"
    exec unshare --user --map-user="$uid" --map-group="$gid" --root="$root" --wd="$PWD" "$@"' \
    sh "$root" "$top" "$point" "$register" "$err" "$(id -u)" "$(id -g)" "$@" || status=$?
  if [ "$status" != 0 ] && [ -s "$err" ]; then
    local why
    why=$(tr '\n' ' ' <"$err")
    rm -f "$err"
    fail 14 "could not set up the namespace of the Debian 13 root: $why"
  fi
  rm -f "$err"
  return "$status"
}

# Proves the whole path: the route, entering the root and starting a 32-bit program.
usable() {
  [ -f "$ready" ] && [ -f "$lock" ] ||
    { echo "there is no Debian 13 root with the 32-bit Wine in $root (scripts/setup.sh makes it)"; return 1; }
  local how out
  how=$(route) || { echo "$how"; return 1; }
  out=$( (run_inside "$how" /usr/lib/wine/wine --version) 2>&1) ||
    { echo "the 32-bit Wine of $root does not start ($how): $(echo "$out" | tail -n 1)"; return 1; }
  echo "$how"
}

# The i386 ELF header (any type but core files) and its mask, as qemu's own binfmt lists
# give them. Flags: O hands the interpreter the open file, P keeps argv[0], F opens the
# interpreter now, outside the chroot.
i386_magic='\x7fELF\x01\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x02\x00\x03\x00'
i386_mask='\xff\xff\xff\xff\xff\xfe\xfe\x00\xff\xff\xff\xff\xff\xff\xff\xff\xfe\xff\xff\xff'

enter() {
  [ -f "$ready" ] && [ -f "$lock" ] ||
    fail 13 "there is no Debian 13 root with the 32-bit Wine in $root (scripts/setup.sh makes it)"
  local how
  how=$(route) || fail 13 "cannot run 32-bit programs here: $how"
  run_inside "$how" "$@"
}

# Every root this script made, and the folder they live in when nothing else is there.
remove() {
  local r
  for r in "$home"/wine32* "$home"/wine-wow64; do
    [ -d "$r" ] && made_here "$r" || continue
    if [ -f "$r.lock" ]; then
      exec 8<"$r.lock"
      flock -x -w 60 8 || fail 15 "$r is in use; end the tests first"
    fi
    echo "wine32: removing $r"
    remove_made "$r"
    as_root rm -f "$r.lock"
  done
  [ ! -d "$home" ] || as_root rmdir "$home" 2>/dev/null || true
}

case "${1:-}" in
  prepare) prepare ;;
  make-root) mkdir -p "$top/build"; make_root ;;
  usable) usable ;;
  enter) shift; [ $# -gt 0 ] || fail 2 "usage: scripts/wine32_root.sh enter COMMAND [ARGS...]"; enter "$@" ;;
  remove) remove ;;
  *) echo "usage: scripts/wine32_root.sh prepare | usable | enter COMMAND [ARGS...] | remove" >&2; exit 2 ;;
esac
