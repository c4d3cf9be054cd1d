#!/usr/bin/env bash
# Plays the default scene through the real program: the scene passes check, the three pads of a fresh store
# are paid in order with the 400 it starts with, a second run restores all three without building anything
# again, the arm fills barrels from the input hole onto the first line's pallets, the crane pays for green
# barrels in its drop zone, and ten minutes of play log no warning or error.
# Usage: default_scene_runs.sh PATH_TO_OILPORT
set -euo pipefail
oilport="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}
get() { "$oilport" prefs --store "$1" get "$2" 2>/dev/null || true; }
is() { [ "$(get "$1" "$2")" = "$3" ] || fail "$2 in $1 is '$(get "$1" "$2")', wanted '$3'"; }
# Runs the default scene (no --scene: the default is what a player gets); warnings and errors go to stderr.
run() { "$oilport" run --quiet "$@"; }
constructions() { grep '"name": "Construction"' "$1" | sed 's/.*"building", "\([^"]*\)".*/\1/' | tr '\n' ' '; }

scene="$(dirname "$0")/../../assets/scenes/default.json"
"$oilport" check "$scene" >"$work/check.txt" || fail "check refuses the default scene: $(cat "$work/check.txt")"

# The opening: 5 s on each pad, in the order the pads appear, then back to the start for a minute.
cat >"$work/opening.json" <<'JSON'
{"steps": [{"at": 0.5, "place": [-14, 0, -89]}, {"at": 5.5, "place": [-19, 0, -92]},
           {"at": 10.5, "place": [-4, 0, -90]}, {"at": 15.5, "place": [-18.278223, -0.02, -87.0636902]},
           {"at": 75.5, "quit": true}]}
JSON
s="$work/opening.sqlite3"
run --store "$s" --script "$work/opening.json" --events "$work/opening.events" 2>"$work/opening.err"
[ ! -s "$work/opening.err" ] || fail "the opening logged: $(cat "$work/opening.err")"
is "$s" money 0
is "$s" HarbourBase_mirel_2_interactor_money 0
is "$s" HarbourBase_mirel_2_BarrelGenerator_interactor_money 0
is "$s" HarbourBase_mirel_2_ProductionLine1_interactor_money 0
built="$(constructions "$work/opening.events")"
[ "$built" = "HarbourBase_mirel_2 HarbourBase_mirel_2_BarrelGenerator HarbourBase_mirel_2_ProductionLine1 " ] ||
    fail "constructions were '$built'"

# A second run on the same store restores the three at once and reports no construction.
run --store "$s" --seconds 5 --events "$work/again.events" --report "$work/again.json" 2>"$work/again.err"
[ ! -s "$work/again.err" ] || fail "the second run logged: $(cat "$work/again.err")"
[ -z "$(constructions "$work/again.events")" ] || fail "the second run built $(constructions "$work/again.events")"
grep -q '"total-construction-count": 3' "$work/again.json" || fail "the second run's report: $(cat "$work/again.json")"

# The arm: empty barrels in the input hole are filled from the tank (10 oil each) and stacked onto the green
# line's pallets, which a new game starts with 12 barrels on.
h="$work/hole.sqlite3"
cp "$s" "$h"
"$oilport" prefs --store "$h" set HarbourBase_InputHole text \
    '{"productItems":["EmptyBarrel","EmptyBarrel","EmptyBarrel"]}'
run --store "$h" --seconds 60 2>"$work/hole.err"
[ ! -s "$work/hole.err" ] || fail "the arm's run logged: $(cat "$work/hole.err")"
is "$h" HarbourBase_InputHole '{"productItems":[]}'
is "$h" OutputMachine_Green_barrelCount 15
is "$h" OilTankCurrentVolume 470

# The crane, there from the first start: green barrels in its drop zone are shipped and paid at 100 each.
c="$work/crane.sqlite3"
cp "$s" "$c"
"$oilport" prefs --store "$c" set HarbourBase_CraneArea_DropZone text \
    '{"productItems":["GreenBarrel","GreenBarrel","GreenBarrel"]}'
run --store "$c" --seconds 60 2>"$work/crane.err"
[ ! -s "$work/crane.err" ] || fail "the crane's run logged: $(cat "$work/crane.err")"
is "$c" HarbourBase_CraneArea_DropZone '{"productItems":[]}'
is "$c" MoneyStacker_HarbourBase_CraneArea_CraneStack_total_money 300

# Ten minutes of a fresh game left alone: nothing to warn about.
l="$work/long.sqlite3"
run --store "$l" --seconds 600 --report "$work/long.json" 2>"$work/long.err"
[ ! -s "$work/long.err" ] || fail "ten minutes logged: $(head -5 "$work/long.err")"
grep -q '"money": 400,' "$work/long.json" || fail "ten minutes left alone: $(cat "$work/long.json")"

[ "$failures" = 0 ] || exit 1
echo "default scene runs: all passed"
