#!/usr/bin/env bash
# Makes a fresh Debian 12 machine ready to build, run and test Velkaris. Idempotent: it
# installs only what is missing, rebuilds the cross-built libpng only when absent, and
# makes the Debian 13 root whose Wine runs the 32-bit build only once a machine
# (scripts/wine32_root.sh).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
deps="$top/build/deps"

# Installing needs root: run as root, or have sudo.
sudo_if_needed() {
  if [ "$(id -u)" = 0 ]; then "$@"
  elif command -v sudo >/dev/null 2>&1; then sudo "$@"
  else echo "setup: installing needs root; run as root or install sudo" >&2; exit 1
  fi
}

packages=(
  cmake make g++ pkg-config dpkg-dev ccache python3 procps debootstrap
  g++-mingw-w64-i686-posix g++-mingw-w64-x86-64-posix binutils-mingw-w64 mingw-w64-tools
  libz-mingw-w64-dev
  wine wine64 xvfb xdotool imagemagick x11-utils fonts-wqy-microhei
  libpng-dev libgtest-dev googletest libbenchmark-dev libinih-dev libpixman-1-dev
  clang-14 libclang-rt-14-dev
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "setup: installing ${missing[*]}"
  sudo_if_needed env DEBIAN_FRONTEND=noninteractive apt-get update -q ||
    { echo "setup: apt-get update failed" >&2; exit 1; }
  sudo_if_needed env DEBIAN_FRONTEND=noninteractive apt-get install -y -q "${missing[@]}" ||
    { echo "setup: installing ${missing[*]} failed" >&2; exit 1; }
fi

# libpng for the two mingw targets, cross-built from Debian's own source package so that
# Debian's security patches are in: PNG data in a skin file is outside input.
if [ ! -f "$deps/win64/lib/libpng16.a" ] || [ ! -f "$deps/win32/lib/libpng16.a" ]; then
  src_list=/etc/apt/sources.list.d/velkaris-src.sources
  if ! apt-cache showsrc libpng1.6 2>/dev/null | grep -q '^Package: libpng1.6'; then
    echo "setup: adding a deb-src entry for Debian's libpng source"
    uris=$(awk '/^URIs:/ {print $2; exit}' /etc/apt/sources.list.d/debian.sources 2>/dev/null || true)
    [ -n "$uris" ] || uris=http://deb.debian.org/debian
    printf 'Types: deb-src\nURIs: %s\nSuites: bookworm bookworm-updates\nComponents: main\nSigned-By: /usr/share/keyrings/debian-archive-keyring.gpg\n\nTypes: deb-src\nURIs: http://deb.debian.org/debian-security\nSuites: bookworm-security\nComponents: main\nSigned-By: /usr/share/keyrings/debian-archive-keyring.gpg\n' "$uris" \
      | sudo_if_needed tee "$src_list" >/dev/null
    sudo_if_needed env DEBIAN_FRONTEND=noninteractive apt-get update -q
  fi
  mkdir -p "$deps/src"
  cd "$deps/src"
  if ! ls -d libpng1.6-*/ >/dev/null 2>&1; then
    # The newest revision's files are sometimes missing from the mirror: try each
    # revision the archive lists, newest first.
    got=""
    for v in $(apt-cache showsrc libpng1.6 | awk '/^Version:/ {print $2}' | sort -rV -u); do
      if apt-get source --download-only -q "libpng1.6=$v" >/dev/null 2>&1; then got=$v; break; fi
    done
    [ -n "$got" ] || { echo "setup: cannot download Debian's libpng1.6 source" >&2; exit 1; }
    dpkg-source -x --no-check libpng1.6_*.dsc >/dev/null
  fi
  pngsrc=$(ls -d "$deps"/src/libpng1.6-*/ | head -n 1)
  for target in win64:x86_64 win32:i686; do
    name=${target%%:*} arch=${target##*:}
    [ -f "$deps/$name/lib/libpng16.a" ] && continue
    echo "setup: cross-building libpng for $arch"
    cmake -S "$pngsrc" -B "$deps/build-png-$name" -DCMAKE_TOOLCHAIN_FILE="$top/cmake/mingw-$arch.cmake" \
      -DCMAKE_BUILD_TYPE=Release -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF \
      -DPNG_EXECUTABLES=OFF -DPNG_TOOLS=OFF -DCMAKE_INSTALL_PREFIX="$deps/$name" >/dev/null
    cmake --build "$deps/build-png-$name" -j2 >/dev/null
    cmake --install "$deps/build-png-$name" >/dev/null
  done
fi
"$top/scripts/wine32_root.sh" prepare
if route=$("$top/scripts/wine32_root.sh" usable); then
  echo "setup: the 32-bit build runs here ($route)"
else
  echo "setup: the 32-bit build cannot run here: $route"
fi
echo "setup: ready"
