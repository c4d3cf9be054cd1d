#!/usr/bin/env bash
# Plays the default scene through the real program: the scene passes check, the three pads of a fresh store
# are paid in order with the 400 it starts with, a second run restores all three without building anything
# again, the belt fills the barrel stack, the arm fills barrels the player carries into the input hole onto
# the first line's pallets, the crane pays for green barrels in its drop zone, the garage makes a driller
# once the pallets are delivered, a car is fuelled at the gas station's plugged pump and pays, hired
# workers carry barrels to the arm, a pipe upgrade raises the first line's level, the tank's upgrade and the
# truck area work once bought, and ten minutes of play log no warning or error.
# Usage: default_scene_runs.sh PATH_TO_OILPORT
source "$(dirname "$0")/run_kit.sh"
# Runs the default scene (no --scene: the default is what a player gets); warnings and errors go to stderr.
run() { "$oilport" run --quiet "$@"; }
# quiet NAME ARGS...: a run of the default scene that must log no warning or error.
quiet() {
    local name="$1"
    shift
    run "$@" 2>"$work/$name.err"
    [ ! -s "$work/$name.err" ] || fail "the $name run logged: $(head -5 "$work/$name.err")"
}
# preset NAME KEY JSON: a copy of the opening's store, named NAME, with a container's products set.
preset() {
    cp "$s" "$work/$1.sqlite3"
    "$oilport" prefs --store "$work/$1.sqlite3" set "$2" text "$3"
}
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
quiet opening --store "$s" --script "$work/opening.json" --events "$work/opening.events"
is "$s" money 0
is "$s" HarbourBase_mirel_2_interactor_money 0
is "$s" HarbourBase_mirel_2_BarrelGenerator_interactor_money 0
is "$s" HarbourBase_mirel_2_ProductionLine1_interactor_money 0
built="$(constructions "$work/opening.events")"
[ "$built" = "HarbourBase_mirel_2 HarbourBase_mirel_2_BarrelGenerator HarbourBase_mirel_2_ProductionLine1 " ] ||
    fail "constructions were '$built'"

# The belt has filled the stack for a minute: it holds at most 20.
count="$(get "$s" Sequencer_HarbourBase_mirel_2_BarrelGenerator_BarrelStack_barrel_count)"
[ -n "$count" ] && [ "$count" -gt 0 ] && [ "$count" -le 20 ] || fail "the barrel stack holds '$count'"

# A second run on the same store restores the three at once and reports no construction.
quiet second --store "$s" --seconds 5 --events "$work/again.events" --report "$work/again.json"
[ -z "$(constructions "$work/again.events")" ] || fail "the second run built $(constructions "$work/again.events")"
grep -q '"total-construction-count": 3' "$work/again.json" || fail "the second run's report: $(cat "$work/again.json")"

# Carried by the player: five barrels from the stack's pad into the input hole, filled and stacked on the
# line's pallets within the minute (the tank pays 10 oil for each).
p="$work/carry.sqlite3"
cp "$s" "$p"
cat >"$work/carry.json" <<'JSON'
{"steps": [{"at": 0.5, "place": [-16.5, 0, -93.6]}, {"at": 6, "place": [-11.5, 0, -93.5]},
           {"at": 12, "place": [-18.278223, -0.02, -87.0636902]}, {"at": 60, "quit": true}]}
JSON
quiet carrying --store "$p" --script "$work/carry.json"
is "$p" HarbourBase_InputHole '{"productItems":[]}'
is "$p" OilTankCurrentVolume 450
filled="$(get "$p" OutputMachine_Green_barrelCount)"
[ "$filled" -ge 15 ] && [ "$filled" -le 17 ] || fail "the green line holds '$filled' barrels, wanted 15 to 17"

# The arm: empty barrels in the input hole are filled from the tank (10 oil each) and stacked onto the green
# line's pallets, which a new game starts with 12 barrels on.
h="$work/hole.sqlite3"
preset hole HarbourBase_InputHole '{"productItems":["EmptyBarrel","EmptyBarrel","EmptyBarrel"]}'
quiet hole --store "$h" --seconds 60
is "$h" HarbourBase_InputHole '{"productItems":[]}'
is "$h" OutputMachine_Green_barrelCount 15
is "$h" OilTankCurrentVolume 470

# The crane, there from the first start: green barrels in its drop zone are shipped and paid at 100 each.
c="$work/crane.sqlite3"
preset crane HarbourBase_CraneArea_DropZone '{"productItems":["GreenBarrel","GreenBarrel","GreenBarrel"]}'
quiet crane --store "$c" --seconds 60
is "$c" HarbourBase_CraneArea_DropZone '{"productItems":[]}'
is "$c" MoneyStacker_HarbourBase_CraneArea_CraneStack_total_money 300

# The garage, once the pallets have been delivered: standing in its zone makes the first driller, which
# the player climbs into.
g="$work/garage.sqlite3"
cp "$s" "$g"
"$oilport" prefs --store "$g" set IsPaletteCarried int 1
echo '{"steps": [{"at": 1, "place": [24, 0, -113.5]}, {"at": 10, "quit": true}]}' >"$work/garage.json"
quiet garage --store "$g" --script "$work/garage.json"
is "$g" DrillerGarage_unlocked 1
is "$g" DrillerGarage_drillerCounter 1
"$oilport" prefs --store "$g" get DrillerGarage_0_driller >/dev/null || fail "no driller was stored"

# The gas station, bought: the first car waits at Pump1; the gun picked up and plugged into it fills the car
# from the station's stock of 100 (20 a car) and pays 125 onto the pump's stack.
f="$work/station.sqlite3"
cp "$s" "$f"
"$oilport" prefs --store "$f" set HarbourBase_mirel_2_GasStation_interactor_money int 0
cat >"$work/station.json" <<'JSON'
{"steps": [{"at": 0.5, "place": [20, 0, -100]}, {"at": 15, "place": [29, 0, -98]},
           {"at": 16, "place": [29, 0, -94]}, {"at": 17, "place": [20, 0, -100]}, {"at": 40, "quit": true}]}
JSON
quiet station --store "$f" --script "$work/station.json"
is "$f" MoneyStacker_HarbourBase_mirel_2_GasStation_Pump1Money_total_money 125
stock="$(get "$f" HarbourBase_mirel_2_GasStation_GasStationGasStationOilAmount)"
awk -v v="$stock" 'BEGIN { exit !(v > 79.9 && v < 80.1) }' || fail "the station's stock is '$stock', wanted 80"

# Two workers hired at the lodge (8 empty barrels and 1,000): they fetch from the belt's stack and carry to
# the input hole, so the line fills barrels from the tank with nobody carrying for them.
w="$work/workers.sqlite3"
cp "$s" "$w"
"$oilport" prefs --store "$w" set HarbourBase_mirel_2_WorkerLodge_interactor_money int 0
"$oilport" prefs --store "$w" set HarbourBase_mirel_2_WorkerLodge_interactor text \
    '{"items":[{"productDefinition":{"instanceID":0},"amount":0}]}'
"$oilport" prefs --store "$w" set HarbourBase_mirel_2_WorkerLodge_BarrelHireZone_currentDefIndex int 2
quiet workers --store "$w" --seconds 90
count="$(get "$w" OutputMachine_Green_barrelCount)"
tank="$(get "$w" OilTankCurrentVolume)"
[ -n "$count" ] && [ "$count" -gt 12 ] || fail "the green line holds '$count' after the workers' 90 s"
[ -n "$tank" ] && [ "$tank" -le $((500 - 10 * (count - 12))) ] || fail "$count barrels on the line, '$tank' oil left"

# The first line's pipe: 2,000 at its pad south of the pallets raise the pipe level to 1, and the second
# pipe's pad appears in its place and takes the rest of the balance.
u="$work/pipe.sqlite3"
cp "$s" "$u"
"$oilport" prefs --store "$u" set money int 3000
echo '{"steps": [{"at": 0.5, "place": [-3, 0, -107.5]}, {"at": 8, "place": [20, 0, -100]}, {"at": 10, "quit": true}]}' \
    >"$work/pipe.json"
quiet pipe --store "$u" --script "$work/pipe.json"
is "$u" OutputMachine_Green_pipeLevel 1
is "$u" HarbourBase_mirel_2_ProductionLine1_ProductionLine1_Pipe1_interactor_money 0
is "$u" HarbourBase_mirel_2_ProductionLine1_ProductionLine1_Pipe2_interactor_money 5000
is "$u" money 0

# Later facilities, bought by presetting their pads: once a hose has been plugged ("IsConnectionMade") the
# tank's first upgrade shows and 3,000 raise its level; the truck area pays 250 a product for a load of 8
# tires in its load zone.
t="$work/later.sqlite3"
cp "$s" "$t"
"$oilport" prefs --store "$t" set IsConnectionMade int 1
"$oilport" prefs --store "$t" set money int 3000
for site in GasStation ProductionLine2 TruckArea; do
    "$oilport" prefs --store "$t" set "HarbourBase_mirel_2_${site}_interactor_money" int 0
done
"$oilport" prefs --store "$t" set HarbourBase_mirel_2_TruckArea_TruckLoadZone text \
    '{"productItems":["Tire","Tire","Tire","Tire","Tire","Tire","Tire","Tire"]}'
echo '{"steps": [{"at": 0.5, "place": [4, 0, -110]}, {"at": 6, "place": [20, 0, -100]}, {"at": 40, "quit": true}]}' \
    >"$work/later.json"
quiet later --store "$t" --script "$work/later.json"
is "$t" OilTankLevel 1
is "$t" HarbourBase_OilTankUpgrade1_interactor_money 0
is "$t" MoneyStacker_HarbourBase_mirel_2_TruckArea_TruckStack_total_money 2000
is "$t" HarbourBase_mirel_2_TruckArea_TruckLoadZone '{"productItems":[]}'

# Ten minutes of a fresh game left alone: nothing to warn about.
l="$work/long.sqlite3"
quiet ten-minute --store "$l" --seconds 600 --report "$work/long.json"
grep -q '"money": 400,' "$work/long.json" || fail "ten minutes left alone: $(cat "$work/long.json")"

# Ten minutes with every site built so far and three workers hired: the three lines fill from the tank and
# nothing warns, even once the tank runs dry.
a="$work/all.sqlite3"
cp "$w" "$a"
for site in GasStation ProductionLine2 ProductionLine3 TruckArea; do
    "$oilport" prefs --store "$a" set "HarbourBase_mirel_2_${site}_interactor_money" int 0
done
"$oilport" prefs --store "$a" set HarbourBase_mirel_2_WorkerLodge_BarrelHireZone_currentDefIndex int 3
"$oilport" prefs --store "$a" set IsPaletteCarried int 1
quiet everything --store "$a" --seconds 600
for line in Green Gas Red; do
    filled="$(get "$a" "OutputMachine_${line}_barrelCount")"
    [ -n "$filled" ] && [ "$filled" -gt 12 ] || fail "the $line line holds '$filled' after ten minutes"
done

finish "default scene runs"
