#!/usr/bin/env bash
# Runs the game's main job headless: installs what is missing, builds the program with the release preset,
# then lets the autopilot play a fresh install of the default scene to the take-off, with a progress line,
# and writes its report, money plot and map into a new folder it names at the end.
# Usage: scripts/run.sh [--out DIR] [oilport autoplay options...]   (e.g. --seed 7, --ads always)
#        scripts/run.sh --script FILE [oilport run options...]     (plays the script through `oilport run`)
# Relative paths in the options are read from the folder the script was started in.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/setup.sh" release oilport
oilport="$root/build/release/app/oilport"

has_option() {
  local wanted="$1" arg
  shift
  for arg in "$@"; do
    [ "$arg" = "$wanted" ] || [[ "$arg" == "$wanted="* ]] && return 0
  done
  return 1
}

# A script is played as it is written, through `oilport run`, on a fresh store unless one is given.
if has_option --script "$@"; then
  defaults=()
  if ! has_option --store "$@"; then
    store_dir="$(mktemp -d)"
    trap 'rm -rf "$store_dir"' EXIT
    defaults+=(--store "$store_dir/prefs.sqlite3")
  fi
  exec "$oilport" run "${defaults[@]}" "$@"
fi

out=""
args=()
while [ $# -gt 0 ]; do
  case "$1" in
    --out) [ $# -ge 2 ] || { echo "run.sh: --out needs a folder" >&2; exit 2; }; out="$2"; shift 2 ;;
    --out=*) out="${1#--out=}"; shift ;;
    *) args+=("$1"); shift ;;
  esac
done
if [ -z "$out" ]; then
  out="autoplay-$(date +%Y%m%d-%H%M%S)"
  # Two runs in the same second get folders of their own.
  suffix=1
  while [ -e "$out" ]; do out="autoplay-$(date +%Y%m%d-%H%M%S)-$suffix"; suffix=$((suffix + 1)); done
fi
mkdir -p "$out"

code=0
"$oilport" autoplay --progress --report "$out/report.json" --plot "$out/money.png" --map "$out/map.png" \
  --events "$out/events.jsonl" "${args[@]}" || code=$?
# 0: took off; 1: stalled or out of time, which the report tells; anything else refused to play, and the
# folder stays only if it held something before.
if [ "$code" -le 1 ]; then
  echo "the report, the money plot and the map: $out/report.json, $out/money.png, $out/map.png"
else
  rmdir "$out" 2>/dev/null || true
fi
exit "$code"
