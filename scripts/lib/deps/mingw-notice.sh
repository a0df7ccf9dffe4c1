#!/usr/bin/env bash
# Takes the licence notices of the MinGW-w64 runtime, which every program
# statically linked with it must carry, from Debian's mingw-w64 source
# package of the installed version: the one whose start-up code, mingwex and
# import libraries the programs link (mingw-w64-x86-64-dev and
# mingw-w64-i686-dev are built from it). Upstream writes that file to be
# shipped as it is:
#   COPYING.MinGW-w64-runtime/COPYING.MinGW-w64-runtime.txt
# It lands in build/deps/mingw-w64-notice/, once per installed version (.version
# names it), where scripts/release.sh takes it.
#
#   scripts/lib/deps/mingw-notice.sh [ROOT]   ROOT: the project folder (default: the folder above scripts/)
set -euo pipefail
root=$(cd "${1:-$(dirname "$0")/../../..}" && pwd)
out="$root/build/deps/mingw-w64-notice"
name=COPYING.MinGW-w64-runtime.txt
fail() { echo "${0##*/}: $*" >&2; exit 1; }

# Both architectures' runtimes must come from one source version, or one
# notice would not speak for both programs.
versions=$(dpkg-query -W -f='${source:Package} ${source:Version}\n' mingw-w64-x86-64-dev mingw-w64-i686-dev 2>/dev/null |
  sort -u) || fail "mingw-w64-x86-64-dev and mingw-w64-i686-dev are not both installed (scripts/setup.sh installs them)"
[ "$(printf '%s\n' "$versions" | wc -l)" -eq 1 ] ||
  fail "the two MinGW-w64 runtimes come from different source packages: ${versions//$'\n'/, }"
read -r package version <<<"$versions"
[ -f "$out/$name" ] && [ "$(cat "$out/.version" 2>/dev/null)" = "$package $version" ] && exit 0

# shellcheck source-path=SCRIPTDIR source=libjpeg-source.sh
. "$(dirname "${BASH_SOURCE[0]}")/libjpeg-source.sh"
libjpeg_source_entry_present ||
  fail "apt has no deb-src entry, so the $package source cannot be fetched: run scripts/setup.sh (as root), which adds one"
mkdir -p "$root/build/deps"
work=$(mktemp -d "$root/build/deps/mingw-w64-src.XXXXXX")
trap 'rm -rf "$work"' EXIT
( cd "$work" && apt-get source --download-only "$package=$version" >"$work/apt.log" 2>&1 ) ||
  { cat "$work/apt.log" >&2; fail "apt-get source --download-only $package=$version failed"; }
orig=$(ls "$work/${package}_"*.orig.tar.* | grep -v '\.asc$' | head -n 1)
debian=$(ls "$work/${package}_"*.debian.tar.* | head -n 1)
tar -xf "$orig" -C "$work" --wildcards "*/COPYING.MinGW-w64-runtime/$name" ||
  fail "$(basename "$orig") holds no COPYING.MinGW-w64-runtime/$name"
# Debian ships the file as upstream wrote it; should a patch of Debian's ever
# change it, the text taken here would no longer be the one built.
tar -xf "$debian" -C "$work" debian/patches
if grep -rlq -- "$name" "$work/debian/patches"; then
  fail "a Debian patch of $package $version changes $name: take the notice from the patched source"
fi
mkdir -p "$out"
cp "$(find "$work" -path "*/COPYING.MinGW-w64-runtime/$name" | head -n 1)" "$out/$name.tmp"
mv "$out/$name.tmp" "$out/$name"
echo "$package $version" >"$out/.version"
echo "${0##*/}: $name from the $package $version source package, in ${out#"$root"/}"
