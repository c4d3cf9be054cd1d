#!/usr/bin/env bash
# Builds (installing what is missing) and runs every test.
# Usage: scripts/test.sh [preset]   (preset: debug | release | asan | fuzz; default debug)
set -euo pipefail
cd "$(dirname "$0")/.."
preset="${1:-debug}"
if [ "$preset" = fuzz ]; then
  # Only the fuzz targets: building every unit test with the fuzzing instrumentation as well takes long.
  scripts/setup.sh fuzz oilport_fuzz
else
  scripts/setup.sh "$preset"
fi
ctest --preset "$preset"
