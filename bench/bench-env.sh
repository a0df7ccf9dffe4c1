# shellcheck shell=bash
# What bench/preview.sh and bench/startup.sh share. Source it.
#
# A benchmark measures the program in the configuration NUVELTO_WINE_CONFIG
# names (scripts/lib/wine/wine-env.sh): x64 (the x64 program on a 64-bit
# Windows), x86 (the x86 program on a 32-bit Windows) or wow64 (the x86
# program on a 64-bit Windows). Without it, sourcing this file runs the
# benchmark once in each of the three, one after the other, and exits; a
# configuration that this machine cannot run says why and is passed over.
#
#   bench_prepare NAME     builds the program and bench_probe.exe (scripts/setup.sh;
#                          with NUVELTO_BENCH_NO_SETUP=1 only bench_probe.exe in the
#                          existing build/win); starts a private Xvfb; makes a
#                          throw-away prefix BENCH_PREFIX from the test template
#                          and sets BENCH_WALLPAPER to its picture folder
#   bench_start_server     registers BENCH_REGISTERED as the desktop picture,
#                          then starts a warm wineserver for the prefix
#   bench_probe ARGS...    runs the configuration's bench_probe.exe (build/win or
#                          build/win-x86) under Wine
# Everything started is stopped, and the prefix removed, when the script exits.

bench_here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd -P)
if [ -z "${NUVELTO_WINE_CONFIG:-}" ]; then
  if [ "${NUVELTO_BENCH_NO_SETUP:-0}" != 1 ]; then
    "$bench_here/../scripts/setup.sh" >/dev/null
  fi
  bench_rc=0
  for bench_config in x64 x86 wow64; do
    echo "== ${0##*/}: $bench_config"
    NUVELTO_WINE_CONFIG=$bench_config NUVELTO_BENCH_NO_SETUP=1 "$0" "$@" || bench_rc=$?
    echo
  done
  exit $bench_rc
fi
# shellcheck source-path=SCRIPTDIR source=../scripts/lib/wine/wine-env.sh
. "$bench_here/../scripts/lib/wine/wine-env.sh"
BENCH_ROOT=$NUVELTO_ROOT
BENCH_BUILD="$BENCH_ROOT/build/bench"
BENCH_PROBE="$NUVELTO_TEST_BUILD/bench/bench_probe.exe"
BENCH_EXE_WIN=$(wine_path "$NUVELTO_PROGRAM_BUILD/nuvelto.exe")
BENCH_RUNS=${BENCH_RUNS:-5}

bench_log() { printf '%s: %s\n' "${0##*/}" "$*" >&2; }

bench_cleanup() {
  [ -n "${BENCH_PREFIX:-}" ] && [ -d "$BENCH_PREFIX" ] && wine_server_stop "$BENCH_PREFIX"
  [ -n "${BENCH_STATE:-}" ] && xvfb_stop "$BENCH_STATE"
  [ -n "${BENCH_WORK:-}" ] && rm -rf "$BENCH_WORK"
  return 0
}

bench_prepare() {
  local name=$1 reason
  if [ "${NUVELTO_BENCH_NO_SETUP:-0}" != 1 ]; then
    "$BENCH_ROOT/scripts/setup.sh" >/dev/null
  fi
  if reason=$(wine_32bit_unavailable); then
    bench_log "$NUVELTO_WINE_CONFIG: not measured: $reason"
    exit 0
  fi
  [ -f "$NUVELTO_PROGRAM_BUILD/nuvelto.exe" ] ||
    { bench_log "no $NUVELTO_PROGRAM_BUILD/nuvelto.exe (run scripts/setup.sh)"; exit 1; }
  mkdir -p "$BENCH_BUILD"
  cmake --build "$NUVELTO_TEST_BUILD" --target bench_probe >"$BENCH_BUILD/build.log" 2>&1 ||
    { cat "$BENCH_BUILD/build.log" >&2; exit 1; }

  trap bench_cleanup EXIT
  trap 'exit 130' INT
  trap 'exit 143' TERM
  wine_env
  wine_template_ensure
  mkdir -p "$BENCH_ROOT/build/bench-run"
  BENCH_WORK=$(mktemp -d "$BENCH_ROOT/build/bench-run/$name.XXXXXX")
  BENCH_STATE="$BENCH_WORK/state"
  BENCH_PREFIX="$BENCH_WORK/prefix"
  xvfb_start "$BENCH_STATE"
  wine_prefix_clone "$BENCH_PREFIX"
  export WINEPREFIX="$BENCH_PREFIX"
  BENCH_WALLPAPER="$BENCH_PREFIX/drive_c/windows/Web/Wallpaper"
  mkdir -p "$BENCH_WALLPAPER"
}

bench_start_server() {
  cat >"$BENCH_WORK/bench.reg.txt" <<EOF
Windows Registry Editor Version 5.00

[HKEY_CURRENT_USER\\Control Panel\\Desktop]
"WallPaper"="C:\\\\windows\\\\Web\\\\Wallpaper\\\\$BENCH_REGISTERED"
EOF
  wine_reg_import "$BENCH_PREFIX" "$BENCH_WORK/bench.reg.txt"
  WINEPREFIX="$BENCH_PREFIX" "$WINESERVER" -w
  wine_server_start "$BENCH_PREFIX" || { cat "$BENCH_PREFIX.server.log" >&2; exit 1; }
}

# The probe's output goes to a file, never a pipe: the Wine helper that the
# first window of a prefix starts (explorer.exe /desktop) inherits it and
# lives on, and a reader of a pipe would wait for it forever.
bench_probe() {
  local out="$BENCH_WORK/probe.out" rc=0
  "$WINE_LOADER" "$BENCH_PROBE" "$@" </dev/null >"$out" 2>&1 || rc=$?
  tr -d '\r' <"$out"
  return $rc
}

