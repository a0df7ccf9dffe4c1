#!/usr/bin/env bash
# Cross-builds libjpeg-turbo for MinGW from Debian's source package, as a
# static library with its SIMD code (which picks the processor's instruction
# set when the program runs), in the 6b-compatible interface (library version
# 62). Built once per architecture and reused; built again when the
# compiler's hardening flags below change (the stamp holds them):
#   x64  build/deps/libjpeg-mingw       (x86-64 SIMD)
#   x86  build/deps/libjpeg-mingw-x86   (i386 SIMD: MMX, SSE, SSE2, AVX2 chosen at run time)
#
#   scripts/lib/deps/build-libjpeg.sh [ROOT] [x64|x86]   ROOT: the project folder (default: the folder
#                                                   above scripts/); x64 unless told
set -euo pipefail
root=$(cd "${1:-$(dirname "$0")/../../..}" && pwd)
arch=${2:-x64}
case $arch in
x64) prefix="$root/build/deps/libjpeg-mingw" toolchain="$root/cmake/mingw-win32.cmake" simd=x86_64 ;;
x86) prefix="$root/build/deps/libjpeg-mingw-x86" toolchain="$root/cmake/mingw-x86-win32.cmake" simd=i386 ;;
*) echo "${0##*/}: the architecture is x64 or x86, not '$arch'" >&2; exit 2 ;;
esac
stamp="$prefix/.built"
# The decoder reads pictures from outside: it gets the hardening the
# program's own code gets (CMakeLists.txt), the stack protector (libssp,
# linked into the program statically) and the checked string functions.
hardening="-fstack-protector-strong -D_FORTIFY_SOURCE=2"
[ -f "$stamp" ] && [ "$(cat "$stamp")" = "$hardening" ] && exit 0
rm -rf "$prefix"

# shellcheck source-path=SCRIPTDIR source=libjpeg-source.sh
. "$(dirname "${BASH_SOURCE[0]}")/libjpeg-source.sh"
work="$root/build/deps/libjpeg-src-$arch"
rm -rf "$work" && mkdir -p "$work"
src=$(libjpeg_source "$work")

cmake -S "$src" -B "$work/build" -G Ninja \
  -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release \
  -DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_SIMD=ON -DREQUIRE_SIMD=ON -DWITH_JPEG8=OFF -DWITH_JPEG7=OFF \
  -DWITH_TURBOJPEG=OFF -DCMAKE_C_FLAGS="$hardening" -DCMAKE_INSTALL_PREFIX="$prefix" -Wno-dev \
  >"$work/configure.log" 2>&1 ||
  { cat "$work/configure.log" >&2; echo "${0##*/}: configuring libjpeg-turbo ($arch) failed" >&2; exit 1; }
# REQUIRE_SIMD stops the configuration without SIMD; this says which one it took.
grep -q "SIMD extensions: $simd" "$work/configure.log" ||
  { grep 'SIMD' "$work/configure.log" >&2; echo "${0##*/}: libjpeg-turbo ($arch) is not built with the $simd SIMD code" >&2; exit 1; }
ninja -C "$work/build" install >/dev/null
grep -q 'JPEG_LIB_VERSION  *62' "$prefix/include/jconfig.h"
echo "$hardening" >"$stamp"
rm -rf "$work"
