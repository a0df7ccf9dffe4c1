#!/usr/bin/env bash
# Builds everything (scripts/setup.sh), then runs every test with ctest: the
# native tests, the checks of both programs and the Wine test groups in their
# three configurations (wine.*: x64; wine.x86.*, wine.wow64.*: the x86
# program). Extra arguments go to ctest (e.g. -R wine, -j2). Exits with
# ctest's exit code. Where this machine cannot run the x86 program's groups,
# ctest lists them as skipped and the last line says why.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd -P)
"$here/setup.sh"
rc=0
ctest --test-dir "$here/../build/native" --output-on-failure "$@" || rc=$?
# shellcheck source-path=SCRIPTDIR source=lib/wine/wine-env.sh
if reason=$(NUVELTO_WINE_CONFIG=x86 && . "$here/lib/wine/wine-env.sh" && wine_32bit_unavailable); then
  echo "The x86 program's Wine groups (wine.x86.*, wine.wow64.*) were skipped here: $reason." \
    "The entry guest.smoke runs a set of them in an emulated PC whose kernel runs i386 code;" \
    "scripts/test-32bit-guest.sh runs them all there."
fi
exit $rc
