#!/usr/bin/env bash
# Prepares a machine and builds nuvelto. Safe to run again; it only does what
# is missing or out of date.
#
#   1. Debian packages (apt-get, only when some are missing), the emulated
#      PC's tools where the kernel runs no i386 code, and a deb-src entry for
#      the source packages (scripts/lib/deps/libjpeg-source.sh says what it
#      changes). Nothing else installs packages: the tests, fuzz.sh and the
#      benchmarks only check for them.
#   2. the ja_JP.UTF-8 locale (Wine's code page 932 depends on it)
#   3. GoogleTest and libjpeg-turbo built for MinGW once per architecture
#      (x86-64 and i686), into build/deps
#   4. for each of the two programs, x64 and x86: build/program and
#      build/program-x86 (the shipped nuvelto.exe, MinGW with win32 threads),
#      build/win and build/win-x86 (the Wine test programs and the
#      benchmarks' probe, MinGW with posix threads, which GoogleTest needs);
#      then build/native (host tests plus the ctest entries for the Wine
#      groups and the build checks of both programs)
#   5. dist/nuvelto.exe (x64) and dist/x86/nuvelto.exe (x86), and the release
#      archive of both, dist/nuvelto-<release>.zip (scripts/release.sh), with
#      the MinGW-w64 runtime's notice from its Debian source package
#      (scripts/lib/deps/mingw-notice.sh, into build/deps/mingw-w64-notice),
#      and beside it the kit of window tests for Windows,
#      dist/nuvelto-tests-<release>.zip (scripts/kit.sh)
#
# NUVELTO_BMPSUITE_DIR, when set, is passed to the MinGW build: the folder of
# the BMP conformance suite for the BitmapSuite Wine tests.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd -P)
build="$root/build"
deps="$build/deps"
# Per architecture: the toolchains of the shipped program and of the tests,
# and the suffix of its build trees and dependencies.
declare -A program_toolchain=([x64]="$root/cmake/mingw-win32.cmake" [x86]="$root/cmake/mingw-x86-win32.cmake")
declare -A test_toolchain=([x64]="$root/cmake/mingw-posix.cmake" [x86]="$root/cmake/mingw-x86-posix.cmake")
declare -A suffix=([x64]="" [x86]="-x86")

say() { printf '== %s\n' "$*"; }

# The machine's set-up: packages, the deb-src entry, the locale
# (install_packages, ensure_source_entry, ensure_locale).
# shellcheck source-path=SCRIPTDIR source=lib/deps/machine.sh
. "$root/scripts/lib/deps/machine.sh"

# GoogleTest from Debian's source package (/usr/src/googletest), built once
# with the MinGW test toolchain of ARCH (x64, x86). Rebuilt when the
# package's version changes.
build_gtest_mingw() {
  local arch=$1 install work version
  install="$deps/gtest-mingw${suffix[$arch]}"
  work="$install-build"
  version=$(dpkg-query -W -f='${Version}' googletest)
  if [ -f "$install/lib/cmake/GTest/GTestConfig.cmake" ] &&
    [ "$(cat "$install/.debian-version" 2>/dev/null)" = "$version" ]; then
    return 0
  fi
  say "building GoogleTest $version for MinGW ($arch)"
  rm -rf "$install" "$work"
  cmake -S /usr/src/googletest -B "$work" -G Ninja -Wno-dev \
    -DCMAKE_TOOLCHAIN_FILE="${test_toolchain[$arch]}" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$install" >/dev/null
  cmake --build "$work"
  cmake --install "$work" >/dev/null
  echo "$version" >"$install/.debian-version"
}

# Hook: libjpeg-turbo for MinGW, cross-built once from Debian's source package
# by scripts/lib/deps/build-libjpeg.sh into build/deps/libjpeg-mingw (x64) and
# build/deps/libjpeg-mingw-x86 (x86), where the MinGW builds look for it
# (NUVELTO_LIBJPEG_DIR). Further cross-built dependencies go here too; a CMake
# package installed elsewhere under build/deps is added to win_prefix_path.
win_prefix_path() { echo "$deps/gtest-mingw${suffix[$1]}"; }
build_libjpeg_turbo_mingw() {
  local arch=$1
  if [ ! -f "$deps/libjpeg-mingw${suffix[$arch]}/.built" ]; then
    say "building libjpeg-turbo for MinGW ($arch)"
  fi
  "$root/scripts/lib/deps/build-libjpeg.sh" "$root" "$arch"
}

# (Re)configures a build tree; quick when nothing changed. A tree configured
# from another checkout is started afresh.
configure() {
  local dir=$1 log
  shift
  if [ -f "$dir/CMakeCache.txt" ] &&
    ! grep -qxF "CMAKE_HOME_DIRECTORY:INTERNAL=$root" "$dir/CMakeCache.txt"; then
    rm -rf "$dir"
  fi
  mkdir -p "$dir"
  log="$dir/configure.log"
  if ! cmake -S "$root" -B "$dir" -G Ninja "$@" >"$log" 2>&1; then
    cat "$log" >&2
    echo "setup.sh: configuring $dir failed" >&2
    return 1
  fi
}

# The shipped program of ARCH and the Wine test programs that run it.
build_program() {
  local arch=$1 program="$build/program${suffix[$1]}" win="$build/win${suffix[$1]}"
  say "building ${program#"$root"/} (MinGW, the shipped $arch program)"
  configure "$program" -DCMAKE_TOOLCHAIN_FILE="${program_toolchain[$arch]}" -DCMAKE_BUILD_TYPE=Release \
    -DNUVELTO_BUILD_TESTS=OFF -DNUVELTO_LIBJPEG_DIR="$deps/libjpeg-mingw${suffix[$arch]}"
  cmake --build "$program"
  say "building ${win#"$root"/} (MinGW, the Wine tests of the $arch program)"
  configure "$win" -DCMAKE_TOOLCHAIN_FILE="${test_toolchain[$arch]}" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_PREFIX_PATH="$(win_prefix_path "$arch")" -DNUVELTO_PROGRAM_EXE="$program/nuvelto.exe" \
    -DNUVELTO_LIBJPEG_DIR="$deps/libjpeg-mingw${suffix[$arch]}" \
    ${NUVELTO_BMPSUITE_DIR:+"-DNUVELTO_BMPSUITE_DIR=$NUVELTO_BMPSUITE_DIR"}
  cmake --build "$win"
}

build_native() {
  say "building build/native"
  configure "$build/native" -DCMAKE_BUILD_TYPE=Release \
    -DNUVELTO_WIN_BUILD="$build/win" -DNUVELTO_PROGRAM_EXE="$build/program/nuvelto.exe" \
    -DNUVELTO_WIN_BUILD_X86="$build/win-x86" -DNUVELTO_PROGRAM_EXE_X86="$build/program-x86/nuvelto.exe"
  cmake --build "$build/native"
  mkdir -p "$root/dist/x86"
  cp -f "$build/program/nuvelto.exe" "$root/dist/nuvelto.exe"
  cp -f "$build/program-x86/nuvelto.exe" "$root/dist/x86/nuvelto.exe"
  say "dist/nuvelto.exe (x64) and dist/x86/nuvelto.exe (x86) ready"
}

# Both programs, their read-me, licence, notices and sums in one archive.
build_release() {
  "$root/scripts/lib/deps/mingw-notice.sh" "$root"
  say "making the release archive"
  "$root/scripts/release.sh"
  say "making the kit of window tests for Windows"
  "$root/scripts/kit.sh"
}

install_packages
mkdir -p "$deps"
ensure_source_entry
ensure_locale
for arch in x64 x86; do
  build_gtest_mingw "$arch"
  build_libjpeg_turbo_mingw "$arch"
  build_program "$arch"
done
build_native
build_release
