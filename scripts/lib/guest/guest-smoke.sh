#!/usr/bin/env bash
# The test run's entry guest.smoke. Where this machine's kernel runs no i386
# code, so that the x86 program's Wine groups can only be skipped here, it
# runs a set of them in the emulated PC (scripts/lib/guest/guest-run.sh), in both
# the x86 and the wow64 configuration, and passes only when every one of them
# ran and passed there. Where the kernel runs i386 code, those groups run on
# the machine itself, and the entry is skipped (exit 77), saying so.
#
# The set takes each layer through the x86 program: start-up and the list
# (PickerForm, StartSelection), the system's own controls and the keys in
# the list (SystemControls, ListKeys), the preview (PreviewFormats, and
# PreviewPixels: the box made from the rows equals the whole picture's), the
# buttons (ApplyButtons), safety (DllPlanting), the rules in 32-bit code (Rules),
# WoW64's views (Wow64Start) and the release archive (Release).
# scripts/test-32bit-guest.sh runs every group.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd -P)
# shellcheck source-path=SCRIPTDIR source=../wine/wine-env.sh
if ! reason=$(NUVELTO_WINE_CONFIG=x86 && . "$here/../wine/wine-env.sh" && wine_32bit_unavailable); then
  echo "skipped: this machine's kernel runs i386 code, so the x86 program's groups run here," \
    "as wine.x86.* and wine.wow64.*, not in an emulated PC"
  exit 77
fi
echo "guest.smoke: $reason; running the smoke set in an emulated PC"
groups=(PickerForm StartSelection SystemControls ListKeys PreviewFormats PreviewPixels ApplyButtons DllPlanting Rules Wow64Start Release)
expect=()
for config in x86 wow64; do
  for group in "${groups[@]}"; do expect+=("wine.$config.$group"); done
done
NUVELTO_GUEST_TIMEOUT=${NUVELTO_GUEST_TIMEOUT:-3600} \
  exec "$here/guest-run.sh" --expect "${expect[@]}" -- \
  -R "^wine\\.(x86|wow64)\\.(env\\.up|env\\.down|$(IFS='|' && echo "${groups[*]}"))\$"
