#!/usr/bin/env bash
# Builds (installing what is missing) and runs every test.
# Usage: scripts/test.sh [preset]   (preset: debug | release | asan; default debug)
set -euo pipefail
cd "$(dirname "$0")/.."
preset="${1:-debug}"
scripts/setup.sh "$preset"
ctest --preset "$preset"
