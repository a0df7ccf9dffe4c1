#!/usr/bin/env bash
# Runs every Wine group of the x86 program on a machine whose kernel runs no
# 32-bit (i386) code, where scripts/test.sh can only report them skipped:
# inside an emulated x86-64 PC whose own kernel runs i386 code, with wine32
# (scripts/lib/guest/guest-run.sh). The test run's entry guest.smoke runs a few of
# them the same way; this is the full set.
#
#   scripts/test-32bit-guest.sh [CTEST_ARGS...]
#
# Needs root and about 6 GB of disk. Runs scripts/setup.sh first (the builds,
# and the emulator's packages), then ctest in the guest: CTEST_ARGS, by
# default every entry of the two x86 configurations (wine.x86.*,
# wine.wow64.*). The guest's root is built once per recipe into a cache
# outside the clone (scripts/lib/guest/guest-root.sh), from the machine's own
# Debian mirror. Exits 0 when every entry ran and passed in the guest.
# NUVELTO_GUEST_TIMEOUT (default 7200 s) bounds the guest's run.
#
# Timing figures taken in the guest measure the emulator, not the program:
# the benchmarks are not run there.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd -P)
"$here/setup.sh"
if [ $# -eq 0 ]; then
  set -- -R '^wine\.(x86|wow64)\.'
fi
exec "$here/lib/guest/guest-run.sh" -- "$@"
