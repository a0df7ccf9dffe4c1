#!/usr/bin/env bash
# Builds both programs of one commit (x64 and x86) and their release archive
# (scripts/release.sh) twice, each time from a clean clone in a folder of its
# own, and compares each program's two nuvelto.exe and the two archives byte
# for byte. Prints their SHA-256; exits 1 when they differ.
#
#   scripts/check-reproducible.sh [COMMIT] [--signed COPY...]
#
#   COMMIT  default HEAD
#   COPY    a release archive or a program (x64 or x86), signed or not, such
#           as a downloaded release: each of its programs, with its signature
#           removed (osslsigncode remove-signature), must be the program of
#           its machine that the builds made
#
# Where the commit's signatures/ holds the signatures of the programs built,
# the archives are signed (scripts/release.sh; NUVELTO_SIGNATURE_CA as
# there), and the programs of the first one are compared the same way.
# The builds use the libjpeg-turbo that scripts/setup.sh built into
# build/deps/libjpeg-mingw and build/deps/libjpeg-mingw-x86 (compiled from
# Debian's source package the same way each time), and the MinGW-w64
# runtime's notice it took into build/deps/mingw-w64-notice, and leave the
# tests out.
# Four builds of the program take a few minutes; the test run checks the
# cheaper half of this on every build (build.pe_stamp, build.x86.pe_stamp:
# the programs carry no time stamp).
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd -P)
fail() { echo "${0##*/}: $*" >&2; exit 1; }

wanted=HEAD
copies=()
while [ $# -gt 0 ]; do
  case $1 in
  --signed)
    shift
    [ $# -gt 0 ] || fail "--signed takes one or more archives or programs"
    while [ $# -gt 0 ] && [ "${1#--}" = "$1" ]; do
      [ -f "$1" ] || fail "no file $1 (--signed)"
      copies+=("$(realpath "$1")")
      shift
    done ;;
  -*) fail "unknown option '$1' (usage: ${0##*/} [COMMIT] [--signed COPY...])" ;;
  *) wanted=$1; shift ;;
  esac
done
commit=$(git -C "$root" rev-parse --verify --quiet "$wanted^{commit}") || fail "no commit '$wanted'"
declare -A libjpeg=([x64]="$root/build/deps/libjpeg-mingw" [x86]="$root/build/deps/libjpeg-mingw-x86")
declare -A toolchain=([x64]=mingw-win32.cmake [x86]=mingw-x86-win32.cmake)
for arch in x64 x86; do
  [ -f "${libjpeg[$arch]}/.built" ] ||
    fail "no libjpeg-turbo for MinGW ($arch) in ${libjpeg[$arch]}: run scripts/setup.sh first"
done

work=$(mktemp -d "${TMPDIR:-/tmp}/nuvelto-reproducible.XXXXXX")
trap 'rm -rf "$work"' EXIT

# Differently named folders, so that a path that finds its way into the
# program shows as a difference too.
differ=()
for name in first second-build; do
  checkout="$work/$name"
  echo "== building $commit in $checkout"
  git clone -q --no-checkout "$root" "$checkout"
  git -C "$checkout" checkout -q --detach "$commit"
  for arch in x64 x86; do
    tree="$checkout/build/program-$arch"
    [ -f "$checkout/cmake/${toolchain[$arch]}" ] || fail "$commit has no cmake/${toolchain[$arch]}"
    if ! cmake -S "$checkout" -B "$tree" -G Ninja \
      -DCMAKE_TOOLCHAIN_FILE="$checkout/cmake/${toolchain[$arch]}" -DCMAKE_BUILD_TYPE=Release \
      -DNUVELTO_BUILD_TESTS=OFF -DNUVELTO_LIBJPEG_DIR="${libjpeg[$arch]}" >"$work/$name-$arch.log" 2>&1 ||
      ! cmake --build "$tree" --target nuvelto >>"$work/$name-$arch.log" 2>&1; then
      cat "$work/$name-$arch.log" >&2
      fail "the $arch build in $checkout failed"
    fi
  done
  if [ -f "$checkout/scripts/release.sh" ]; then
    mkdir -p "$checkout/dist/x86"
    cp "$checkout/build/program-x64/nuvelto.exe" "$checkout/dist/nuvelto.exe"
    cp "$checkout/build/program-x86/nuvelto.exe" "$checkout/dist/x86/nuvelto.exe"
    "$checkout/scripts/release.sh" --trees "$checkout/build/program-x64" "$checkout/build/program-x86" \
      --deps "$root/build/deps" >"$work/$name-release.log" 2>&1 ||
      { cat "$work/$name-release.log" >&2; fail "the release archive of $checkout could not be made"; }
  fi
done

for arch in x64 x86; do
  exes=("$work/first/build/program-$arch/nuvelto.exe" "$work/second-build/build/program-$arch/nuvelto.exe")
  sha256sum "${exes[@]}"
  cmp "${exes[@]}" || differ+=("$arch")
done
# The release archive, not the kit of window tests beside it (nuvelto-tests-*).
archives=()
for archive in "$work"/first/dist/nuvelto-*.zip; do
  case ${archive##*/} in nuvelto-tests-*) ;; *) archives=("$archive") ;; esac
done
if [ ${#archives[@]} -eq 1 ] && [ -f "${archives[0]}" ]; then
  archives+=("$work/second-build/dist/${archives[0]##*/}")
  sha256sum "${archives[@]}"
  cmp "${archives[@]}" || differ+=("${archives[0]##*/}")
else
  echo "$commit has no scripts/release.sh: no release archive to compare"
fi
# A signed program is the unsigned one with a signature appended:
# signed_copies.py takes it off again and compares.
for arch in x64 x86; do
  sum=$(sha256sum "$work/first/build/program-$arch/nuvelto.exe")
  sum=${sum%% *}
  if [ -f "$work/first/signatures/$sum.pem" ] && [ -f "${archives[0]}" ]; then
    copies=("${archives[0]}" "${copies[@]}")
    break
  fi
done
copies_differ=0
if [ ${#copies[@]} -gt 0 ]; then
  python3 "$root/scripts/lib/release/signed_copies.py" --x64 "$work/first/build/program-x64/nuvelto.exe" \
    --x86 "$work/first/build/program-x86/nuvelto.exe" "${copies[@]}" || copies_differ=1
fi
[ ${#differ[@]} -eq 0 ] || fail "the two builds of $commit differ: ${differ[*]}"
echo "the two builds of $commit are the same files: both programs${archives[1]:+ and the release archive}"
[ $copies_differ -eq 0 ] || fail "not every program of ${copies[*]} is one that $commit builds (above)"
[ ${#copies[@]} -eq 0 ] || echo "every program of ${copies[*]}, its signature removed, is one that $commit builds"
