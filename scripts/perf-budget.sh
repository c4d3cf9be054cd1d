#!/usr/bin/env bash
# Counts the instructions the release `oilport` spends per frame in a few fixed runs, under callgrind, and
# compares them with the budgets committed in bench/budgets.json. Instruction counts hold steady on a busy
# machine where times do not, so this is what CI can hold a frame's cost to.
#
# The late game plays on a store made by bench/perf/late-game-store.sh, with its writes kept until the end
# as the long balance runs keep them (--store-sync end).
#
# Each run plays on a copy of a store made beforehand, twice: for 0 seconds and for 60. The difference,
# divided by the frames, is what a frame costs, with the start-up left out; the 0-second run is itself the
# start-up's budget. A figure more than 10 % above its budget fails; every figure is printed either way.
#
# Usage: scripts/perf-budget.sh [build-dir]   (default build/release, built here when missing)
#        OILPORT_PERF_WRITE=1 scripts/perf-budget.sh   writes the figures measured as the new budgets
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build/release}"
budgets=bench/budgets.json
tolerance=10

if [ ! -f "$budgets" ] && [ "${OILPORT_PERF_WRITE:-}" != 1 ]; then
  echo "perf-budget: no $budgets (OILPORT_PERF_WRITE=1 writes one from what it measures)" >&2
  exit 2
fi
if ! command -v valgrind >/dev/null 2>&1; then
  echo "perf-budget: valgrind is missing (scripts/setup.sh installs it)" >&2
  exit 3
fi
if [ ! -x "$build/app/oilport" ]; then
  if [ "$build" = build/release ]; then
    cmake --preset release >/dev/null
    cmake --build --preset release -j "$(nproc)" --target oilport
  else
    echo "perf-budget: no $build/app/oilport" >&2
    exit 2
  fi
fi
oilport="$(cd "$build/app" && pwd)/oilport"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# Instructions of one run of oilport with the given arguments.
instructions() {
  local out="$work/callgrind.out"
  rm -f "$out"
  valgrind --tool=callgrind --callgrind-out-file="$out" --dump-instr=no --collect-jumps=no \
    "$oilport" run --quiet "$@" >/dev/null 2>"$work/valgrind.log" || {
    echo "perf-budget: the run failed: oilport run $*" >&2
    cat "$work/valgrind.log" >&2
    exit 1
  }
  sed -n 's/^summary: *\([0-9]*\).*/\1/p' "$out"
}

# A store as a player has it after a first start: made by a run of no frames, then given the values set.
prepare_store() {
  local store="$1" scene="$2"
  shift 2
  "$oilport" run --quiet --scene "$scene" --store "$store" --seconds 0 >/dev/null
  while [ "$#" -gt 0 ]; do
    "$oilport" prefs --store "$store" set "$1" int "$2"
    shift 2
  done
}

declare -A measured
# name, scene, store, then any further run arguments
measure() {
  local name="$1" scene="$2" store="$3"
  shift 3
  cp "$store" "$work/start.sqlite3"
  local start
  start=$(instructions --scene "$scene" --store "$work/start.sqlite3" --seconds 0 "$@")
  cp "$store" "$work/run.sqlite3"
  local total
  total=$(instructions --scene "$scene" --store "$work/run.sqlite3" --seconds 60 "$@")
  measured["$name.frame"]=$(( (total - start) / 3600 ))
  measured["$name.start"]=$start
}

prepare_store "$work/sandbox.sqlite3" sandbox
# A price and a balance no minute of play can exhaust, so the player pays in every frame.
prepare_store "$work/paying.sqlite3" sandbox money 2000000000 Sandbox_A_interactor_money 2000000000
prepare_store "$work/default.sqlite3" default
bench/perf/late-game-store.sh "$oilport" "$work/late.sqlite3"

measure sandbox-idle sandbox "$work/sandbox.sqlite3"
measure sandbox-paying sandbox "$work/paying.sqlite3" --script bench/perf/sandbox-paying.json
measure default default "$work/default.sqlite3"
measure default-late default "$work/late.sqlite3" --store-sync end

names=(sandbox-idle.frame sandbox-paying.frame default.frame default-late.frame sandbox-idle.start default.start
  default-late.start)
if [ "${OILPORT_PERF_WRITE:-}" = 1 ]; then
  {
    echo "{"
    echo "  \"about\": \"instructions per frame (.frame) and per start-up (.start) under callgrind; scripts/perf-budget.sh\","
    for i in "${!names[@]}"; do
      sep=","
      [ "$i" -eq $(( ${#names[@]} - 1 )) ] && sep=""
      echo "  \"${names[$i]}\": ${measured[${names[$i]}]}$sep"
    done
    echo "}"
  } >"$budgets"
  echo "perf-budget: wrote $budgets"
fi

failed=0
printf '%-22s %14s %14s %8s\n' run instructions budget change
for name in "${names[@]}"; do
  budget=$(sed -n "s/^ *\"$name\": *\([0-9]*\).*/\1/p" "$budgets")
  if [ -z "$budget" ]; then
    printf '%-22s %14s %14s %8s\n' "$name" "${measured[$name]}" "none" "-"
    echo "perf-budget: $budgets has no budget for $name" >&2
    failed=1
    continue
  fi
  change=$(awk -v m="${measured[$name]}" -v b="$budget" 'BEGIN { printf "%+.1f%%", (m - b) * 100 / b }')
  verdict=""
  if awk -v m="${measured[$name]}" -v b="$budget" -v t="$tolerance" 'BEGIN { exit !(m > b * (1 + t / 100)) }'; then
    verdict="  over budget"
    failed=1
  fi
  printf '%-22s %14s %14s %8s%s\n' "$name" "${measured[$name]}" "$budget" "$change" "$verdict"
done
if [ "$failed" -ne 0 ]; then
  echo "perf-budget: over budget by more than $tolerance % (a change that makes a run dearer on purpose raises its budget in the same commit)" >&2
  exit 1
fi
echo "perf-budget: every run within $tolerance % of its budget"
