#!/usr/bin/env bash
# Runs one group of the Wine tests (wine-group.sh) on a machine where a
# folder can be refused: makes a folder with no permission bits, passes its
# Windows path to the tests in NUVELTO_DENIED_FOLDER, and runs the group,
# wineserver included, without the capabilities that let root open any file
# (CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH). Root still owns everything else,
# so the prefix and the display work as usual.
#
#   wine-group-denied.sh STATEDIR EXE FILTER
set -uo pipefail
# shellcheck source-path=SCRIPTDIR source=wine-env.sh
. "$(dirname "${BASH_SOURCE[0]}")/wine-env.sh"

[ $# -eq 3 ] || { echo "usage: ${0##*/} STATEDIR EXE FILTER" >&2; exit 2; }
state=$1
mkdir -p "$state"
state=$(cd "$state" && pwd -P)

denied=$(mktemp -d "$state/denied.XXXXXX")
chmod 000 "$denied"
# shellcheck disable=SC2317  # run by the EXIT trap
cleanup() { chmod 700 "$denied" && rm -rf "$denied"; }
trap cleanup EXIT
trap 'exit 143' TERM
trap 'exit 130' INT

NUVELTO_DENIED_FOLDER=$(wine_path "$denied")
export NUVELTO_DENIED_FOLDER
caps=-dac_override,-dac_read_search
setpriv --inh-caps="$caps" --bounding-set="$caps" \
  bash "$(dirname "${BASH_SOURCE[0]}")/wine-group.sh" "$@"
