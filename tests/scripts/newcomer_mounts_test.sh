#!/usr/bin/env bash
# newcomer_check.sh makes its mounts in a mount namespace of its own: none of them is
# seen from the machine's (where unmounting them again could take the machine's own
# /dev/pts and /dev/shm with them, / being a shared mount under systemd).
#   newcomer_mounts_test.sh SOURCE_DIR WORK_DIR
set -euo pipefail
src=$1 work=$2
[ "$(id -u)" = 0 ] || { echo "skipped: the check mounts, which needs root"; exit 77; }
rm -rf "$work"; mkdir -p "$work/bin"
root=$work/root
# debootstrap makes an empty root; the first commands run after the mounts (chroot, git)
# look at the machine's mounts from this script's process, then stop the check.
cat >"$work/bin/debootstrap" <<'EOF2'
#!/bin/sh
for a; do target=$a; done
for a; do case $a in --*|bookworm|trixie|http*) ;; *) target=$a; break ;; esac; done
mkdir -p "$target/proc" "$target/dev" "$target/root" "$target/home" "$target/etc/sudoers.d"
EOF2
cat >"$work/bin/look" <<EOF2
#!/bin/sh
if grep -q " $root/" /proc/$$/mountinfo; then echo leaked >"$work/seen"; else echo private >"$work/seen"; fi
exit 1
EOF2
chmod +x "$work/bin/debootstrap" "$work/bin/look"
ln -s look "$work/bin/chroot"
ln -s look "$work/bin/git"
PATH="$work/bin:$PATH" "$src/scripts/newcomer_check.sh" "$root" >"$work/out" 2>&1 || true
case "$(cat "$work/seen" 2>/dev/null)" in
  private) echo ok ;;
  leaked) echo "FAIL: the check's mounts are seen from the machine's mount namespace"; exit 1 ;;
  *) echo "FAIL: the check did not get as far as its mounts:"; cat "$work/out"; exit 1 ;;
esac
