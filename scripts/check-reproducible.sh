#!/usr/bin/env bash
# Builds the program of one commit twice, each time from a clean clone in a
# folder of its own, and compares the two nuvelto.exe byte for byte. Prints
# their SHA-256; exits 1 when they differ.
#
#   scripts/check-reproducible.sh [COMMIT]      COMMIT: default HEAD
#
# Both builds use the libjpeg-turbo that scripts/setup.sh built into
# build/deps/libjpeg-mingw (compiled from Debian's source package the same way
# each time) and leave the tests out. Two builds of the program take a few
# minutes; the test run checks the cheaper half of this on every build
# (build.pe_stamp: the program carries no time stamp).
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd -P)
fail() { echo "${0##*/}: $*" >&2; exit 1; }

commit=$(git -C "$root" rev-parse --verify --quiet "${1:-HEAD}^{commit}") || fail "no commit '${1:-HEAD}'"
libjpeg="$root/build/deps/libjpeg-mingw"
[ -f "$libjpeg/.built" ] || fail "no libjpeg-turbo for MinGW in $libjpeg: run scripts/setup.sh first"

work=$(mktemp -d "${TMPDIR:-/tmp}/nuvelto-reproducible.XXXXXX")
trap 'rm -rf "$work"' EXIT

# Differently named folders, so that a path that finds its way into the
# program shows as a difference too.
exes=()
for name in first second-build; do
  checkout="$work/$name"
  echo "== building $commit in $checkout"
  git clone -q --no-checkout "$root" "$checkout"
  git -C "$checkout" checkout -q --detach "$commit"
  if ! cmake -S "$checkout" -B "$checkout/build/program" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$checkout/cmake/mingw-win32.cmake" -DCMAKE_BUILD_TYPE=Release \
    -DNUVELTO_BUILD_TESTS=OFF -DNUVELTO_LIBJPEG_DIR="$libjpeg" >"$work/$name.log" 2>&1 ||
    ! cmake --build "$checkout/build/program" --target nuvelto >>"$work/$name.log" 2>&1; then
    cat "$work/$name.log" >&2
    fail "the build in $checkout failed"
  fi
  exes+=("$checkout/build/program/nuvelto.exe")
done

sha256sum "${exes[@]}"
if ! cmp "${exes[@]}"; then
  fail "the two builds of $commit differ"
fi
echo "the two builds of $commit are the same file"
