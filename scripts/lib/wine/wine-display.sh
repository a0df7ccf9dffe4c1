# shellcheck shell=bash
# The X display of a Wine run: a private Xvfb, so that nothing runs on the
# user's own display. Needs wine_log from wine-config.sh (wine-env.sh sources
# both).
#
#   xvfb_start STATEDIR           starts a private Xvfb, exports DISPLAY
#   xvfb_stop STATEDIR            stops the Xvfb that xvfb_start recorded there
#
# STATEDIR keeps the server's pid (xvfb.pid), its display (display) and its
# log (xvfb.log).

# Fails unless PID is alive and runs the program NAME (guards against reuse of
# a recorded pid).
pid_is() {
  local pid=$1 name=$2
  [ -n "$pid" ] && [ -r "/proc/$pid/comm" ] && [ "$(cat "/proc/$pid/comm" 2>/dev/null)" = "$name" ]
}

xvfb_start() {
  local state=$1 dispfile pid i
  mkdir -p "$state"
  dispfile="$state/xvfb.display"
  rm -f "$dispfile" "$state/xvfb.pid"
  : >"$dispfile"
  # -displayfd: Xvfb picks a free display number itself and writes it once
  # it accepts connections. Its own session and stdio, so that a test
  # runner's pipes are not held open by it.
  setsid Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp \
    </dev/null >"$state/xvfb.log" 2>&1 3>"$dispfile" &
  pid=$!
  echo "$pid" >"$state/xvfb.pid"
  for ((i = 0; i < 200; i++)); do
    if [ -s "$dispfile" ] && grep -q '^[0-9][0-9]*$' "$dispfile"; then
      DISPLAY=":$(head -n1 "$dispfile")"
      export DISPLAY
      echo "$DISPLAY" >"$state/display"
      return 0
    fi
    if ! kill -0 "$pid" 2>/dev/null; then
      break
    fi
    sleep 0.05
  done
  wine_log "Xvfb did not start; its log:"
  cat "$state/xvfb.log" >&2 || true
  kill "$pid" 2>/dev/null || true
  return 1
}

xvfb_stop() {
  local state=$1 pid i
  pid=$(cat "$state/xvfb.pid" 2>/dev/null || true)
  rm -f "$state/xvfb.pid" "$state/display" "$state/xvfb.display"
  pid_is "$pid" Xvfb || return 0
  kill "$pid" 2>/dev/null || true
  for ((i = 0; i < 100; i++)); do
    pid_is "$pid" Xvfb || return 0
    sleep 0.05
  done
  kill -9 "$pid" 2>/dev/null || true
}
