#!/usr/bin/env bash
# Runs the game's main job headless: installs what is missing, builds the release preset, then plays the
# default scene for a minute of virtual time on a fresh temporary store and prints the summary.
# Usage: scripts/run.sh [oilport run options...]   (e.g. --seconds 600 --seed 7 --report report.json)
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh release

store_dir="$(mktemp -d)"
trap 'rm -rf "$store_dir"' EXIT
./build/release/app/oilport run --store "$store_dir/prefs.sqlite3" "$@"
