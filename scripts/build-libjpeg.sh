#!/usr/bin/env bash
# Cross-builds libjpeg-turbo for MinGW x86-64 from Debian's source package, as
# a static library with its SIMD code, in the 6b-compatible interface (library
# version 62). Built once into build/deps/libjpeg-mingw and reused.
#   scripts/build-libjpeg.sh [ROOT]      ROOT: the project folder (default: this script's parent)
set -euo pipefail
root=$(cd "${1:-$(dirname "$0")/..}" && pwd)
prefix="$root/build/deps/libjpeg-mingw"
stamp="$prefix/.built"
[ -f "$stamp" ] && exit 0

# apt-get source needs a deb-src entry.
if ! grep -rqs '^Types:.*deb-src' /etc/apt/sources.list.d/ && ! grep -qs '^deb-src' /etc/apt/sources.list; then
  if [ -f /etc/apt/sources.list.d/debian.sources ]; then
    sed -i 's/^Types: deb$/Types: deb deb-src/' /etc/apt/sources.list.d/debian.sources
  else
    sed -n 's/^deb /deb-src /p' /etc/apt/sources.list >> /etc/apt/sources.list
  fi
  apt-get update -qq
fi

work="$root/build/deps/libjpeg-src"
rm -rf "$work" && mkdir -p "$work"
( cd "$work" && apt-get source --download-only libjpeg-turbo >/dev/null 2>&1 )
orig=$(ls "$work"/libjpeg-turbo_*.orig.tar.gz | head -n 1)
debian=$(ls "$work"/libjpeg-turbo_*.debian.tar.* | head -n 1)
tar -xzf "$orig" -C "$work"
tar -xf "$debian" -C "$work"
src=$(find "$work" -maxdepth 1 -type d -name 'libjpeg-turbo-*' | head -n 1)
if [ -f "$work/debian/patches/series" ]; then
  while read -r patch; do
    case "$patch" in ''|'#'*) continue ;; esac
    patch -d "$src" -p1 -s < "$work/debian/patches/$patch"
  done < "$work/debian/patches/series"
fi

cmake -S "$src" -B "$work/build" -G Ninja \
  -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-posix.cmake" -DCMAKE_BUILD_TYPE=Release \
  -DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_SIMD=ON -DREQUIRE_SIMD=ON -DWITH_JPEG8=OFF -DWITH_JPEG7=OFF \
  -DWITH_TURBOJPEG=OFF -DCMAKE_INSTALL_PREFIX="$prefix" -Wno-dev >"$work/configure.log" 2>&1
ninja -C "$work/build" install >/dev/null
grep -q 'JPEG_LIB_VERSION  *62' "$prefix/include/jconfig.h"
touch "$stamp"
rm -rf "$work"
