#!/usr/bin/env bash
# Runs one group of the Wine tests in a prefix of its own.
#
#   wine-group.sh STATEDIR EXE FILTER
#       Clones a prefix from the template, starts a warm wineserver for it,
#       runs EXE --gtest_filter=FILTER under the prefix's Wine loader on the
#       display that `wine-fixture.sh up STATEDIR` started, then stops the
#       server and deletes the prefix. Exits with the test program's exit
#       code; a filter that selects no test fails. NUVELTO_WINE_CONFIG (x64,
#       x86, wow64; wine-env.sh) picks the prefix's architecture; where the
#       configuration needs 32-bit Wine and the kernel runs no i386 code, the
#       group is skipped (exit 77) with that reason, having run nothing.
#       With NUVELTO_WINE_UNPACK naming a zip archive, the archive is
#       unpacked into the prefix's C:\release first, and the tests find that
#       folder in NUVELTO_UNPACKED_FOLDER.
#
#   wine-group.sh --check-groups STATEDIR EXE PATTERN...
#       Lists the suites of EXE and fails when a suite matches none of the
#       group patterns (shell globs), or a pattern matches no suite, so that
#       no suite is left out of the ctest run.
set -uo pipefail
# shellcheck source-path=SCRIPTDIR source=wine-env.sh
. "$(dirname "${BASH_SOURCE[0]}")/wine-env.sh"

fail() { echo "${0##*/}: $*" >&2; exit 1; }

mode=run
if [ "${1:-}" = --check-groups ]; then
  mode=check
  shift
  [ $# -ge 2 ] || fail "usage: ${0##*/} --check-groups STATEDIR EXE PATTERN..."
else
  [ $# -eq 3 ] || fail "usage: ${0##*/} STATEDIR EXE FILTER"
fi
state=$1
exe=$2
shift 2

if reason=$(wine_32bit_unavailable); then
  echo "skipped ($NUVELTO_WINE_CONFIG): $reason"
  exit 77
fi

[ -f "$exe" ] || fail "no test program at $exe (build it: cmake --build build/win)"
[ -s "$state/display" ] || fail "no test display recorded in $state; run through ctest, whose fixture wine_env starts it"
[ -d "$NUVELTO_TEMPLATE/drive_c" ] || fail "no template prefix at $NUVELTO_TEMPLATE"

wine_env
DISPLAY=$(cat "$state/display")
export DISPLAY
mkdir -p "$state/prefixes"
work=$(mktemp -d "$state/prefixes/XXXXXX")
prefix="$work/prefix"
export WINEPREFIX="$prefix"

# shellcheck disable=SC2317  # run by the EXIT trap
cleanup() {
  wine_server_stop "$prefix"
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 143' TERM
trap 'exit 130' INT

wine_prefix_clone "$prefix" || fail "could not clone the template into $prefix"
if [ -n "${NUVELTO_WINE_UNPACK:-}" ]; then
  [ -f "$NUVELTO_WINE_UNPACK" ] || fail "no archive $NUVELTO_WINE_UNPACK to unpack (scripts/release.sh makes it)"
  python3 -m zipfile -e "$NUVELTO_WINE_UNPACK" "$prefix/drive_c/release" ||
    fail "could not unpack $NUVELTO_WINE_UNPACK into $prefix/drive_c/release"
  export NUVELTO_UNPACKED_FOLDER='C:\release'
fi
if ! wine_server_start "$prefix"; then
  cat "$prefix.server.log" >&2
  fail "could not start a wineserver for $prefix"
fi

# The program's output goes to a file, not to ctest's pipe: Wine helper
# processes started from a test inherit it, and ctest would wait for them.
# tail streams it meanwhile and stops when the loader exits.
run_exe() {
  local out=$1 pid rc
  shift
  : >"$out"
  "$WINE_LOADER" "$exe" "$@" </dev/null >>"$out" 2>&1 &
  pid=$!
  tail -s 0.2 -n +1 -f --pid="$pid" "$out"
  wait "$pid"
  rc=$?
  return $rc
}

if [ $mode = run ]; then
  filter=$1
  out="$work/gtest.out"
  # The prefix is thrown away after the group: the test programs may change it.
  run_exe "$out" --throwaway --gtest_filter="$filter" --gtest_color=no
  rc=$?
  ran=$(sed -n 's/^\[==========\] Running \([0-9][0-9]*\) tests\{0,1\} from.*/\1/p' "$out" | head -n1)
  if [ "$rc" -eq 0 ] && [ "${ran:-0}" -eq 0 ]; then
    echo "${0##*/}: the filter '$filter' selected no test" >&2
    rc=1
  fi
  exit "$rc"
fi

# --check-groups
out="$work/list.out"
"$WINE_LOADER" "$exe" --gtest_list_tests </dev/null >"$out" 2>&1
rc=$?
[ $rc -eq 0 ] || { cat "$out" >&2; fail "listing the tests failed ($rc)"; }
# Suite lines start in column 1 and end with "."; typed suites add "  # ...".
mapfile -t suites < <(tr -d '\r' <"$out" | sed -n 's/^\([^ ][^ ]*\)\.\(  #.*\)\{0,1\}$/\1/p')
[ ${#suites[@]} -gt 0 ] || { cat "$out" >&2; fail "the test program lists no suite"; }
bad=0
for s in "${suites[@]}"; do
  covered=0
  for g in "$@"; do
    # shellcheck disable=SC2053  # the group is a glob on purpose
    [[ $s == $g ]] && covered=1 && break
  done
  if [ $covered = 0 ]; then
    echo "suite $s is in no Wine test group: add it to NUVELTO_WINE_GROUPS in tests/wine/groups.cmake" >&2
    bad=1
  fi
done
for g in "$@"; do
  matched=0
  for s in "${suites[@]}"; do
    # shellcheck disable=SC2053
    [[ $s == $g ]] && matched=1 && break
  done
  if [ $matched = 0 ]; then
    echo "group $g matches no suite of ${exe##*/}" >&2
    bad=1
  fi
done
echo "${#suites[@]} suites, $# groups: ${suites[*]}"
exit $bad
