#!/usr/bin/env bash
# Makes a Debian 12 or 13 machine (Ubuntu 24.04 too) ready to build, run and test
# Velkaris. Idempotent: it installs only the packages that are missing (root, through
# sudo, for apt only), cross-builds libpng for the two Windows targets once per user and
# libpng source (kept in ~/.cache/velkaris, shared by every clone), and makes the Debian 13
# root whose Wine runs the 32-bit build once a machine (scripts/wine32_root.sh).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
source "$top/scripts/packages.sh"
cache=${XDG_CACHE_HOME:-$HOME/.cache}/velkaris

packages=(
  cmake make g++ pkg-config dpkg-dev ccache python3 procps util-linux debootstrap
  debian-archive-keyring
  g++-mingw-w64-i686-posix g++-mingw-w64-x86-64-posix binutils-mingw-w64 mingw-w64-tools
  libz-mingw-w64-dev
  wine wine64 xvfb xdotool imagemagick x11-utils fonts-wqy-microhei
  libpng-dev libgtest-dev googletest libbenchmark-dev libinih-dev libpixman-1-dev
)
case "$(vk_release)" in
  bookworm|trixie|noble) ;;
  *) echo "setup: $(vk_release) is not a release we build on (Debian 12 or 13, Ubuntu 24.04); trying anyway" ;;
esac
install_missing "${packages[@]}"

# An earlier set-up added a deb-src entry to the machine's own sources; the source is now
# fetched with a private apt configuration instead, so the entry goes.
if [ -f /etc/apt/sources.list.d/velkaris-src.sources ]; then
  echo "setup: removing the deb-src entry an earlier set-up added to the machine's apt sources"
  sudo_if_needed rm -f /etc/apt/sources.list.d/velkaris-src.sources
fi

mkdir -p "$top/build"

# libpng for the two mingw targets, cross-built from the distribution's own source
# package so that its security patches are in: PNG data in a skin file is outside input.
# Kept per user, keyed by the compilers and the toolchain files; build/deps points to it.
toolchain_key=$( { i686-w64-mingw32-gcc-posix --version | head -n 1; x86_64-w64-mingw32-gcc-posix --version | head -n 1
  cat "$top"/cmake/mingw-*.cmake; } | sha256sum | cut -c1-12)
have_libpng() { [ -f "$1/win64/lib/libpng16.a" ] && [ -f "$1/win32/lib/libpng16.a" ]; }
deps=$(ls -d "$cache"/libpng-*-"$toolchain_key" 2>/dev/null | sort -V | tail -n 1 || true)
if [ -z "$deps" ] || ! have_libpng "$deps"; then
  # An apt configuration of our own: nothing is added to the machine's sources, and no
  # root is needed. apt checks what it fetches against the archive's signed lists.
  apt_dir="$cache/apt"
  apt_private() {  # apt-get or apt-cache, then its arguments
    local tool=$1; shift
    "$tool" -q -o Dir::Etc::SourceList="$apt_dir/sources.list" -o Dir::Etc::SourceParts="$apt_dir/sources.list.d" \
      -o Dir::State::Lists="$apt_dir/lists" -o Dir::Cache="$apt_dir/cache" -o Debug::NoLocking=true \
      -o APT::Sandbox::User="$(id -un)" "$@"
  }
  # The machine's own binary sources, as source entries.
  machine_sources() {
    local f
    for f in /etc/apt/sources.list.d/*.sources; do
      [ -f "$f" ] || continue
      case "$f" in */velkaris-src.sources) continue ;; esac
      sed 's/^Types:.*/Types: deb-src/' "$f" >"$apt_dir/sources.list.d/${f##*/}"
    done
    for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
      [ -f "$f" ] || continue
      sed -n 's/^deb /deb-src /p' "$f"
    done >"$apt_dir/sources.list"
  }
  # Debian 12's and 13's suites with their security updates, for a mirror that lacks
  # the files of every revision the machine's own lists name.
  debian_sources() {
    local keyring=/usr/share/keyrings/debian-archive-keyring.gpg suite
    for suite in trixie trixie-updates bookworm bookworm-updates; do
      echo "deb-src [signed-by=$keyring] http://deb.debian.org/debian $suite main"
    done >"$apt_dir/sources.list"
    for suite in trixie-security bookworm-security; do
      echo "deb-src [signed-by=$keyring] http://deb.debian.org/debian-security $suite main"
    done >>"$apt_dir/sources.list"
  }
  src="$cache/src"
  mkdir -p "$src"
  cd "$src"
  got=""
  for sources in machine_sources debian_sources; do
    rm -rf "$apt_dir"
    mkdir -p "$apt_dir/sources.list.d" "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial"
    "$sources"
    echo "setup: fetching the libpng1.6 source package"
    apt_private apt-get update >"$apt_dir/update.log" 2>&1 ||
      { echo "setup: reading the source lists failed (see $apt_dir/update.log)"; continue; }
    # The newest revision's files are sometimes missing from the mirror: try each
    # revision the lists name, newest first.
    for v in $(apt_private apt-cache showsrc libpng1.6 2>/dev/null | awk '/^Version:/ {print $2}' | sort -rV -u); do
      if [ -d "libpng1.6-$v" ] || { apt_private apt-get source --download-only "libpng1.6=$v" >/dev/null 2>&1 &&
        rm -rf "libpng1.6-$v.new" && dpkg-source -x --no-check libpng1.6_"${v#*:}".dsc "libpng1.6-$v.new" >/dev/null &&
        mv "libpng1.6-$v.new" "libpng1.6-$v"; }; then got=$v; break 2; fi
    done
  done
  [ -n "$got" ] || { echo "setup: cannot download the libpng1.6 source package (no revision the lists name could be fetched)" >&2; exit 1; }
  cd "$top"
  deps="$cache/libpng-$got-$toolchain_key"
  for target in win64:x86_64 win32:i686; do
    name=${target%%:*} arch=${target##*:}
    [ -f "$deps/$name/lib/libpng16.a" ] && continue
    echo "setup: cross-building libpng $got for $arch"
    rm -rf "$deps/build-$name"
    { cmake -S "$src/libpng1.6-$got" -B "$deps/build-$name" -DCMAKE_TOOLCHAIN_FILE="$top/cmake/mingw-$arch.cmake" \
        -DCMAKE_BUILD_TYPE=Release -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF \
        -DPNG_EXECUTABLES=OFF -DPNG_TOOLS=OFF -DCMAKE_INSTALL_PREFIX="$deps/$name" &&
      cmake --build "$deps/build-$name" -j2 && cmake --install "$deps/build-$name"; } >"$deps.log" 2>&1 ||
      { echo "setup: cross-building libpng for $arch failed (see $deps.log)" >&2; exit 1; }
    rm -rf "$deps/build-$name"
  done
fi
# build/deps of an earlier set-up was a folder of its own.
if [ ! -L "$top/build/deps" ] && [ -d "$top/build/deps" ]; then rm -rf "$top/build/deps"; fi
ln -sfn "$deps" "$top/build/deps"

# The 32-bit build's Wine. Where it cannot be had, the run command runs the 64-bit build
# and the test command reports the 32-bit build's tests as skipped (under CI=true, fails).
if ! "$top/scripts/wine32_root.sh" prepare; then
  echo "setup: the 32-bit build cannot run here (the reason is above)"
elif route=$("$top/scripts/wine32_root.sh" usable); then
  echo "setup: the 32-bit build runs here ($route)"
else
  echo "setup: the 32-bit build cannot run here: $route"
fi
echo "setup: ready"
