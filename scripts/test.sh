#!/usr/bin/env bash
# Builds everything (scripts/setup.sh), then runs every test with ctest: the
# native tests and the Wine test groups. Extra arguments go to ctest
# (e.g. -R wine, -j2). Exits with ctest's exit code.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd -P)
"$here/setup.sh"
exec ctest --test-dir "$here/../build/native" --output-on-failure "$@"
