#!/usr/bin/env bash
# Removes what the set-up made on this machine: the Debian 13 roots of the 32-bit Wine
# (/var/lib/velkaris), the caller's cache (~/.cache/velkaris: libpng, its source), this
# checkout's build/ and dist/ folders, and then the packages the set-up installed, which
# apt lists and asks about first (--yes: without asking).
#   scripts/remove.sh [--yes]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
source "$top/scripts/packages.sh"
yes=()
[ "${1:-}" = --yes ] && yes=(-y)

"$top/scripts/wine32_root.sh" remove
cache=${XDG_CACHE_HOME:-$HOME/.cache}/velkaris
echo "remove: $cache, $top/build, $top/dist"
rm -rf "$cache" "$top/build" "$top/dist"
list=$vk_state/installed-packages
if [ -f "$list" ]; then
  mapfile -t installed < <(sort -u "$list")
  if [ ${#installed[@]} -gt 0 ]; then
    echo "remove: the packages the set-up installed: ${installed[*]}"
    sudo_if_needed env DEBIAN_FRONTEND=noninteractive apt-get remove "${yes[@]}" "${installed[@]}"
  fi
  sudo_if_needed rm -f "$list"
fi
[ ! -d "$vk_state" ] || sudo_if_needed rmdir "$vk_state" 2>/dev/null || true
echo "remove: done"
