#!/usr/bin/env bash
# The test run's entry guest.smoke. Where this machine's kernel runs no i386
# code, so that the x86 program's Wine groups can only be skipped here, it
# runs the kit of window tests (dist/nuvelto-tests-<release>.zip) in the
# emulated PC (scripts/lib/guest/guest-run.sh), in one boot, as kit.* runs it
# here in x64: in the x86 and the wow64 configuration, every group through
# run-tests.cmd in a fresh default prefix, with each result as
# tests/kit/expected.txt has it, and the refusal. It passes only when every
# one of those entries ran and passed there. Where the kernel runs i386 code,
# they run on the machine itself, and the entry is skipped (exit 77), saying
# so. About 17 minutes a configuration in the emulated PC, unloaded.
# scripts/test-32bit-guest.sh runs the ctest groups of both configurations.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd -P)
# shellcheck source-path=SCRIPTDIR source=../wine/wine-env.sh
if ! reason=$(NUVELTO_WINE_CONFIG=x86 && . "$here/../wine/wine-env.sh" && wine_32bit_unavailable); then
  echo "skipped: this machine's kernel runs i386 code, so the x86 program's groups run here," \
    "as wine.x86.*, wine.wow64.*, kit.x86.* and kit.wow64.*, not in an emulated PC"
  exit 77
fi
echo "guest.smoke: $reason; running the kit in an emulated PC"
entries=(up refusal self_contained down)
expect=()
for config in x86 wow64; do
  for entry in "${entries[@]}"; do expect+=("kit.$config.$entry"); done
done
NUVELTO_GUEST_TIMEOUT=${NUVELTO_GUEST_TIMEOUT:-4800} \
  exec "$here/guest-run.sh" --expect "${expect[@]}" -- \
  -R "^kit\\.(x86|wow64)\\.($(IFS='|' && echo "${entries[*]}"))\$"
