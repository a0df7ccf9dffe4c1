#!/usr/bin/env bash
# Builds libjpeg-turbo natively with clang, AddressSanitizer and
# UndefinedBehaviorSanitizer, from the same Debian source package as the
# Windows build (scripts/lib/deps/build-libjpeg.sh): static, 6b-compatible interface
# (library version 62), no SIMD code (the sanitizers cannot see into the
# assembly). The JPEG fuzzer links it so that the sanitizers also check the
# library's own reads and its writes into the fuzzer's canvas; the coverage
# instrumentation (fuzzer-no-link) lets libFuzzer steer through the library's
# code too. Built once into build/deps/libjpeg-asan and reused.
#   scripts/lib/deps/build-libjpeg-asan.sh [ROOT]   ROOT: the project folder (default: the folder above scripts/)
set -euo pipefail
root=$(cd "${1:-$(dirname "$0")/../../..}" && pwd)
prefix="$root/build/deps/libjpeg-asan"
cflags="-O1 -g -fno-omit-frame-pointer -fsanitize=address,undefined,fuzzer-no-link -fno-sanitize-recover=undefined"
recipe="clang; $cflags; WITH_SIMD=OFF; static; jpeg62"
stamp="$prefix/.built"
[ -f "$stamp" ] && [ "$(cat "$stamp")" = "$recipe" ] && exit 0

command -v clang >/dev/null || { echo "${0##*/}: clang is missing from the PATH (scripts/setup.sh installs it)" >&2; exit 1; }

# shellcheck source-path=SCRIPTDIR source=libjpeg-source.sh
. "$(dirname "${BASH_SOURCE[0]}")/libjpeg-source.sh"
work="$root/build/deps/libjpeg-asan-src"
rm -rf "$work" "$prefix" && mkdir -p "$work"
src=$(libjpeg_source "$work")

# The library's own programs (cjpeg, djpeg, tests) are built too; they link
# with the same flags.
cmake -S "$src" -B "$work/build" -G Ninja \
  -DCMAKE_C_COMPILER=clang -DCMAKE_BUILD_TYPE=None -DCMAKE_C_FLAGS="$cflags" \
  -DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_SIMD=OFF -DWITH_JPEG8=OFF -DWITH_JPEG7=OFF \
  -DWITH_TURBOJPEG=OFF -DCMAKE_INSTALL_PREFIX="$prefix" -Wno-dev >"$work/configure.log" 2>&1 ||
  { cat "$work/configure.log" >&2; exit 1; }
ninja -C "$work/build" install >"$work/build.log" 2>&1 || { tail -n 40 "$work/build.log" >&2; exit 1; }
grep -q 'JPEG_LIB_VERSION  *62' "$prefix/include/jconfig.h"
if grep -q '^#define WITH_SIMD' "$prefix/include/jconfig.h"; then
  echo "${0##*/}: the library was built with SIMD code" >&2
  exit 1
fi
echo "$recipe" >"$stamp"
rm -rf "$work"
