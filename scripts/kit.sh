#!/usr/bin/env bash
# Makes the kit of window tests for Windows, dist/nuvelto-tests-<release>.zip,
# beside the release archive and named by the same release, after a build
# (scripts/setup.sh runs it after scripts/release.sh). The kit runs the window
# tests on a real Windows from Vista on, in Windows Sandbox or a virtual
# machine that may be thrown away: docs/testing-on-windows.md, shipped in it
# as README.txt.
#
#   scripts/kit.sh [--out DIR]
#
# The program under test in it is the release archive's, byte for byte: the
# kit unpacks nothing of its own but the test programs of build/win and
# build/win-x86.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd -P)
fail() { echo "${0##*/}: $*" >&2; exit 1; }

out="$root/dist"
while [ $# -gt 0 ]; do
  case $1 in
  --out) [ $# -ge 2 ] || fail "--out takes a folder"; out=$2; shift 2 ;;
  *) fail "unknown argument '$1' (usage: ${0##*/} [--out DIR])" ;;
  esac
done

release=
for archive in "$root"/dist/nuvelto-*.zip; do
  case ${archive##*/} in nuvelto-tests-*) ;; *) [ -f "$archive" ] && release=$archive ;; esac
done
[ -n "$release" ] || fail "no release archive dist/nuvelto-<release>.zip: run scripts/release.sh first"
notice=/usr/share/doc/googletest/copyright
[ -f "$notice" ] || fail "no GoogleTest licence at $notice (Debian's googletest package)"
epoch=${SOURCE_DATE_EPOCH:-$(git -C "$root" log -1 --format=%ct)}

python3 "$root/scripts/lib/release/kit.py" \
  --release "$release" --x64 "$root/build/win" --x86 "$root/build/win-x86" \
  --groups "$root/tests/wine/groups.txt" --bmpsuite "$root/tests/fixtures/bmpsuite" \
  --runner-cmd "$root/tests/kit/runner/run-tests.cmd" --readme "$root/docs/testing-on-windows.md" \
  --notices "LICENSE.txt=$root/LICENSE" "GOOGLETEST-LICENSE.txt=$notice" \
  "BMPSUITE-README.txt=$root/tests/fixtures/bmpsuite/README.md" \
  --epoch "$epoch" --out "$out"
