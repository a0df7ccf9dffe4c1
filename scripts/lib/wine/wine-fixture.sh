#!/usr/bin/env bash
# What one run of the Wine test groups shares: its own Xvfb and the template
# prefix that every group clones.
#
#   wine-fixture.sh up STATEDIR     start Xvfb (display recorded in STATEDIR),
#                                   build or reuse build/wine/template
#   wine-fixture.sh down STATEDIR   stop that Xvfb and whatever a killed group
#                                   left behind in STATEDIR/prefixes
#
# ctest runs these as the setup and cleanup of the fixture wine_env of each
# configuration (NUVELTO_WINE_CONFIG: x64, x86, wow64; wine-env.sh). Where
# the configuration needs 32-bit Wine and the kernel runs no i386 code, `up`
# starts nothing and is skipped (exit 77) with that reason, as its groups are.
set -euo pipefail
# shellcheck source-path=SCRIPTDIR source=wine-env.sh
. "$(dirname "${BASH_SOURCE[0]}")/wine-env.sh"

usage() { echo "usage: ${0##*/} up|down STATEDIR" >&2; exit 2; }
[ $# -eq 2 ] || usage
action=$1
state=$2
mkdir -p "$state"
state=$(cd "$state" && pwd -P)

# Prefixes of groups that were killed (ctest time-out, ^C) before their own
# clean-up ran: stop their servers and remove them.
remove_left_prefixes() {
  local work
  for work in "$state"/prefixes/*/; do
    [ -d "$work" ] || continue
    [ -d "$work/prefix" ] && wine_server_stop "$work/prefix"
    rm -rf "$work"
  done
}

case $action in
up)
  if reason=$(wine_32bit_unavailable); then
    echo "skipped ($NUVELTO_WINE_CONFIG): $reason"
    exit 77
  fi
  wine_env
  remove_left_prefixes
  xvfb_stop "$state"
  wine_template_ensure
  xvfb_start "$state"
  echo "Wine tests ($NUVELTO_WINE_CONFIG, $WINE_LOADER): display $DISPLAY (Xvfb pid $(cat "$state/xvfb.pid")), template $NUVELTO_TEMPLATE"
  ;;
down)
  wine_env
  remove_left_prefixes
  xvfb_stop "$state"
  echo "Wine tests: display stopped"
  ;;
*) usage ;;
esac
