#!/usr/bin/env bash
# Runs the game's main job headless: installs what is missing, builds the program with the release preset,
# then plays on a fresh temporary store and prints what happened.
# Until the default scene holds a whole game, the job is the sandbox scene with the shipped tour script
# (assets/scripts/sandbox-tour.json); giving --scene or --script plays that instead.
# Usage: scripts/run.sh [oilport run options...]   (e.g. --seed 7 --report report.json, or --scene default)
# Relative paths in the options are read from the folder the script was started in.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/setup.sh" release oilport

has_option() {
  local wanted="$1" arg
  shift
  for arg in "$@"; do
    [ "$arg" = "$wanted" ] || [[ "$arg" == "$wanted="* ]] && return 0
  done
  return 1
}

defaults=()
if ! has_option --scene "$@" && ! has_option --script "$@"; then
  defaults+=(--scene sandbox --script "$root/assets/scripts/sandbox-tour.json")
fi
if ! has_option --store "$@"; then
  store_dir="$(mktemp -d)"
  trap 'rm -rf "$store_dir"' EXIT
  defaults+=(--store "$store_dir/prefs.sqlite3")
fi
"$root/build/release/app/oilport" run "${defaults[@]}" "$@"
