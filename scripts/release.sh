#!/usr/bin/env bash
# Makes the release archive of the two programs that scripts/setup.sh built
# (setup.sh runs this last, so every build leaves one):
#
#   dist/nuvelto-<release>.zip          nuvelto-<release>/: README.txt, CHANGES.txt,
#                                       LICENSE.txt, THIRD-PARTY-NOTICES.txt,
#                                       SHA256SUMS.txt, x86/nuvelto.exe, x64/nuvelto.exe
#   dist/nuvelto-<release>.zip.sha256   its SHA-256, as sha256sum writes it
#
#   scripts/release.sh [--trees X64_TREE X86_TREE] [--deps DIR] [--out DIR]
#                      [--signatures DIR] [--ca FILE] [--require-signatures]
#
# The programs are dist/nuvelto.exe and dist/x86/nuvelto.exe, which must be
# the ones of the build trees (default build/program and build/program-x86),
# whose link maps say what is in them. The release number, such as 1.2.0-r3,
# is the top entry of the change list docs/changes.md, which ships as
# CHANGES.txt; its 1.2.0 must be the programs' own version (their version
# resource, 1.2.0.0). Any other dist/nuvelto-*.zip is removed. The notices come from the sources the build used
# (DIR, default build/deps): libjpeg-turbo's install and the MinGW-w64
# runtime's notice file (scripts/lib/deps/mingw-notice.sh). The read-me names the
# commit; every entry is dated with the commit's date, or SOURCE_DATE_EPOCH
# when it is set, so two builds of one commit give the same archive.
#
# A program ships signed when the signatures folder (DIR, default
# signatures/; scripts/sign.sh makes them) holds the signature named by its
# SHA-256, <sha256>.pem: it is attached to the copy in the archive, never to
# dist/'s program. A signature that does not verify for the program's bytes
# stops the release, naming it: its message digest must be the program's,
# and its certificate chain, and its time stamp where it has one, must lead
# to a certificate of the CA file (--ca FILE, default NUVELTO_SIGNATURE_CA,
# else the system's store). Without a signature for it, the program ships as
# it was built. One line for each program says which: signed or unsigned.
# With --require-signatures, a program without a signature that fits it
# stops the release, naming it, and no archive is written.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd -P)
fail() { echo "${0##*/}: $*" >&2; exit 1; }

trees=("$root/build/program" "$root/build/program-x86")
deps="$root/build/deps"
out="$root/dist"
signatures="$root/signatures"
ca=${NUVELTO_SIGNATURE_CA:-}
require=()
while [ $# -gt 0 ]; do
  case $1 in
  --trees) [ $# -ge 3 ] || fail "--trees takes two folders"; trees=("$2" "$3"); shift 3 ;;
  --deps) [ $# -ge 2 ] || fail "--deps takes a folder"; deps=$2; shift 2 ;;
  --out) [ $# -ge 2 ] || fail "--out takes a folder"; out=$2; shift 2 ;;
  --signatures) [ $# -ge 2 ] || fail "--signatures takes a folder"; signatures=$2; shift 2 ;;
  --ca) [ $# -ge 2 ] || fail "--ca takes a file"; ca=$2; shift 2 ;;
  --require-signatures) require=(--require-signatures); shift ;;
  *) fail "unknown argument '$1' (usage: ${0##*/} [--trees X64_TREE X86_TREE] [--deps DIR] [--out DIR]" \
    "[--signatures DIR] [--ca FILE] [--require-signatures])" ;;
  esac
done

declare -A shipped=([x64]="$root/dist/nuvelto.exe" [x86]="$root/dist/x86/nuvelto.exe")
declare -A tree=([x64]="${trees[0]}" [x86]="${trees[1]}")
for arch in x64 x86; do
  for file in "${shipped[$arch]}" "${tree[$arch]}/nuvelto.exe" "${tree[$arch]}/nuvelto.map"; do
    [ -f "$file" ] || fail "missing $file: run scripts/setup.sh first"
  done
  cmp -s "${shipped[$arch]}" "${tree[$arch]}/nuvelto.exe" ||
    fail "${shipped[$arch]} is not the program of ${tree[$arch]}: run scripts/setup.sh, which copies it"
done

git -C "$root" rev-parse --verify -q HEAD >/dev/null ||
  fail "$root is no git checkout: the read-me names the commit, and the archive's dates come from it"
commit=$(git -C "$root" rev-parse HEAD)
if [ -n "$(git -C "$root" status --porcelain --untracked-files=no)" ]; then
  commit="$commit-dirty"  # as git describe marks a tree with changes not committed
fi
epoch=${SOURCE_DATE_EPOCH:-$(git -C "$root" log -1 --format=%ct)}

python3 "$root/scripts/lib/release/release.py" \
  --x64 "${shipped[x64]}" "${tree[x64]}/nuvelto.map" --x86 "${shipped[x86]}" "${tree[x86]}/nuvelto.map" \
  --libjpeg "$deps/libjpeg-mingw" "$deps/libjpeg-mingw-x86" \
  --mingw-notice "$deps/mingw-w64-notice/COPYING.MinGW-w64-runtime.txt" \
  --templates "$root/res/release" --changes "$root/docs/changes.md" --license "$root/LICENSE" \
  --commit "$commit" --epoch "$epoch" --out "$out" --signatures "$signatures" ${ca:+--ca "$ca"} "${require[@]}"
