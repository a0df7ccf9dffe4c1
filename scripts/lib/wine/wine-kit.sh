#!/usr/bin/env bash
# The kit of window tests (dist/nuvelto-tests-<release>.zip) run as a
# stranger's Windows runs it: unpacked, outside the prefix, into a folder
# that the prefix sees as a Z: path, and started through cmd, as a
# double-click starts run-tests.cmd, in a Wine prefix made with Wine's
# defaults. Nothing is imported or copied into the prefix: it gets only the
# display and the locale (ja_JP.UTF-8: code page 932), and the runner applies
# from inside what a Windows has and such a prefix lacks.
#
#   wine-kit.sh up STATEDIR        a fresh default prefix, a private Xvfb, the kit unpacked
#   wine-kit.sh down STATEDIR      stops both, removes the prefix
#   wine-kit.sh refusal STATEDIR   the runner and a test program started directly, without
#                                  --throwaway: each exits 3 with its message, changing nothing
#   wine-kit.sh run STATEDIR NAME [ARG...]
#                                  run-tests.cmd --throwaway --results <STATEDIR/NAME> ARG...;
#                                  exits with its exit code
#   wine-kit.sh state STATEDIR     prints what the kit must put back: the touched registry
#                                  keys, the Web tree and nvt-* entries of the Windows folder,
#                                  the current desktop picture
#
# NUVELTO_WINE_CONFIG picks the prefix (x64 and wow64: 64-bit, x86: 32-bit);
# tests/kit/kit.cmake gives the kit's sets for each: x64 runs the x64 test
# programs, x86 and wow64 the x86 ones. Where the configuration needs 32-bit
# Wine and the kernel runs no i386 code, every action is skipped (exit 77).
set -uo pipefail
# shellcheck source-path=SCRIPTDIR source=wine-env.sh
. "$(dirname "${BASH_SOURCE[0]}")/wine-env.sh"
fail() { echo "${0##*/}: $*" >&2; exit 1; }

[ $# -ge 2 ] || fail "usage: ${0##*/} up|down|refusal|run|state STATEDIR [NAME ARG...]"
action=$1
state=$2
shift 2
if reason=$(wine_32bit_unavailable); then
  echo "skipped ($NUVELTO_WINE_CONFIG): $reason"
  exit 77
fi
mkdir -p "$state"
state=$(cd "$state" && pwd -P)
prefix=$state/prefix
kit=$state/kit
wine_env
export WINEPREFIX=$prefix
# Wine's HOME is the state folder's own: the default prefix links the
# user's shell folders into it.
export HOME=$state/home

# Runs a Windows command line in the prefix with its output in FILE (Wine
# helper processes inherit the output, and a pipe would wait for them).
wine_in_prefix() {
  local out=$1 pid
  shift
  "$WINE_LOADER" "$@" </dev/null >"$out" 2>&1 &
  pid=$!
  wait "$pid"
}

case $action in
up)
  wine_server_stop "$prefix"
  xvfb_stop "$state"
  rm -rf "${prefix:?}" "${kit:?}" "${state:?}/home"
  mkdir -p "$state/home" "$kit"
  archive=
  for a in "$NUVELTO_ROOT"/dist/nuvelto-tests-*.zip; do [ -f "$a" ] && archive=$a; done
  [ -n "$archive" ] || fail "no kit dist/nuvelto-tests-<release>.zip: scripts/setup.sh makes it"
  python3 -m zipfile -e "$archive" "$kit" || fail "could not unpack $archive"
  # One folder inside: the kit's.
  kit_folder=$(find "$kit" -mindepth 1 -maxdepth 1 -type d | head -n1)
  [ -f "$kit_folder/run-tests.cmd" ] || fail "no run-tests.cmd in $archive"
  echo "$kit_folder" >"$state/kit-folder"
  env -u DISPLAY "$WINE_LOADER" wineboot -i </dev/null >"$state/wineboot.log" 2>&1 ||
    { cat "$state/wineboot.log" >&2; fail "wineboot -i failed"; }
  "$WINESERVER" -w
  xvfb_start "$state" || fail "no Xvfb"
  echo "$DISPLAY" >"$state/display"
  echo "kit $(basename "$archive") unpacked in $kit_folder; default $NUVELTO_WINE_ARCH prefix $prefix; display $DISPLAY"
  ;;
down)
  wine_server_stop "$prefix"
  xvfb_stop "$state"
  rm -rf "${prefix:?}" "${state:?}/home"
  echo "kit prefix and display stopped"
  ;;
refusal | run | state)
  { [ -s "$state/display" ] && [ -d "$prefix" ]; } || fail "no kit prefix in $state: run '${0##*/} up $state' first"
  DISPLAY=$(cat "$state/display")
  export DISPLAY
  kit_folder=$(cat "$state/kit-folder")
  kit_win=$(wine_path "$kit_folder")
  set_dir=x64
  [ "$NUVELTO_WINE_CONFIG" = x64 ] || set_dir=x86
  ;;
*) fail "unknown action $action" ;;
esac

case $action in
refusal)
  before=$("$0" state "$state") || fail "could not read the state before"
  rc=0
  for cmd in "cmd /c $kit_win\\run-tests.cmd --results $(wine_path "$state/refused")" \
    "$kit_win\\$set_dir\\wine_tests.exe --gtest_filter=PickerForm.*"; do
    # shellcheck disable=SC2086  # the command line's words
    wine_in_prefix "$state/refusal.out" $cmd
    code=$?
    echo "== $cmd: exit code $code"
    tr -d '\r' <"$state/refusal.out"
    if [ $code -ne 3 ] || ! grep -q "refused, nothing was changed" "$state/refusal.out"; then
      echo "FAIL: expected exit code 3 and the refusal" >&2
      rc=1
    fi
  done
  [ ! -e "$state/refused" ] || { echo "FAIL: the refused runner made its results folder" >&2; rc=1; }
  after=$("$0" state "$state") || fail "could not read the state after"
  if [ "$before" != "$after" ]; then
    echo "FAIL: the refused programs changed the state:" >&2
    diff <(echo "$before") <(echo "$after") >&2
    rc=1
  fi
  exit $rc
  ;;
run)
  [ $# -ge 1 ] || fail "run needs a name for the results folder"
  results=$state/$1
  shift
  rm -rf "$results"
  mkdir -p "$results"
  wine_in_prefix "$state/$(basename "$results").out" cmd /c "$kit_win\\run-tests.cmd" --throwaway \
    --results "$(wine_path "$results")" "$@"
  code=$?
  tr -d '\r' <"$state/$(basename "$results").out"
  echo "run-tests.cmd exit code $code; report in $results/report.txt"
  exit $code
  ;;
state)
  windows=$prefix/drive_c/windows
  # One export of the user's hive, cut down to the keys the tests touch
  # (tests/kit/shared/touched_state.h): the desktop key's own values, the
  # others with their subkeys. One Wine process, not one a key: in the
  # emulated PC each costs seconds.
  rm -f "$state/hkcu.reg"
  "$WINE_LOADER" reg export HKCU "$(wine_path "$state/hkcu.reg")" </dev/null >/dev/null 2>&1 ||
    fail "could not export the user's registry"
  iconv -f UTF-16LE -t UTF-8 "$state/hkcu.reg" | tr -d '\r' | awk '
    /^\[/ {
      key = substr($0, 2, length($0) - 2)
      keep = key == "HKEY_CURRENT_USER\\Control Panel\\Desktop"
      n = split("Software\\Microsoft\\Internet Explorer\\Desktop\\General|Software\\Wine\\AppDefaults|Software\\nuvelto tests", trees, "|")
      for (i = 1; i <= n; i++) {
        tree = "HKEY_CURRENT_USER\\" trees[i]
        if (key == tree || index(key, tree "\\") == 1) keep = 1
      }
    }
    keep && NF'
  echo "[Web]"
  [ -d "$windows/Web" ] && (cd "$windows" && find Web -printf '%y %M %p\n' | sort && find Web -type f -exec sha256sum {} + | sort)
  echo "[nvt-* and the drive root's test entries]"
  find "$windows" -maxdepth 1 -iname 'nvt-*' -printf '%f\n' | sort
  find "$prefix/drive_c" -maxdepth 1 \( -iname pics -o -iname img11.bmp -o -iname 'nvt-*' \) -printf 'C:\\%f\n' | sort
  echo "[current desktop picture]"
  "$WINE_LOADER" "$kit_win\\$set_dir\\wine_tests.exe" --print-current-desktop-picture </dev/null 2>/dev/null
  echo
  ;;
esac
