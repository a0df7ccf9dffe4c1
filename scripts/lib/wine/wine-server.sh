# shellcheck shell=bash
# The wineserver of a prefix (one that wine_prefix_clone of wine-prefix.sh
# made): started warm before a run of Wine processes, and stopped with
# everything in the prefix after it. Needs WINESERVER and WINE_LOADER from
# wine-config.sh (wine-env.sh sources both).
#
#   wine_server_start PREFIX      starts a warm, persistent wineserver for PREFIX
#   wine_server_stop PREFIX       kills that server and every process in PREFIX

# A persistent server plus wineboot's services, started with their own stdio
# and session: a test runner then neither waits for services.exe to exit nor
# pays its start-up per process.
wine_server_start() {
  local prefix=$1 log
  log="$prefix.server.log"
  WINEPREFIX="$prefix" setsid "$WINESERVER" -p </dev/null >>"$log" 2>&1 || return 1
  WINEPREFIX="$prefix" setsid "$WINE_LOADER" wineboot </dev/null >>"$log" 2>&1
}

# Kills the server of PREFIX and every Wine process in it, then waits until
# the server is gone.
wine_server_stop() {
  local prefix=$1
  WINEPREFIX="$prefix" "$WINESERVER" -k </dev/null >/dev/null 2>&1 || true
  WINEPREFIX="$prefix" "$WINESERVER" -w </dev/null >/dev/null 2>&1 || true
}
