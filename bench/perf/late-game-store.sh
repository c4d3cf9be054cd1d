#!/usr/bin/env bash
# Makes a store from late in the default scene's game: the opening played through its pads, then every site
# of the chain paid but the hangar (whose take-off would start the game over), workers hired at the lodge
# and the pump crew, the garage open and a hose plugged, and ten minutes of play so that the lines, the
# workers, the cars and the ships are all at work. The late-game benchmarks and budgets run on it.
# Usage: bench/perf/late-game-store.sh PATH_TO_OILPORT OUT.sqlite3
set -euo pipefail
oilport="$1"
out="$2"
rm -f "$out" "$out-wal" "$out-journal" "$out-shm" "$out-lock"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# The opening as a player plays it: 5 s on each pad with the 400 a fresh store starts with.
cat >"$work/opening.json" <<'JSON'
{"steps": [{"at": 0.5, "place": [-14, 0, -89]}, {"at": 5.5, "place": [-19, 0, -92]},
           {"at": 10.5, "place": [-4, 0, -90]}, {"at": 15.5, "place": [-18.278223, -0.02, -87.0636902]},
           {"at": 20, "quit": true}]}
JSON
"$oilport" run --quiet --store "$out" --script "$work/opening.json" --store-sync end >/dev/null

set_value() { "$oilport" prefs --store "$out" set "$@" >/dev/null; }
# Every later site of the chain, parents before the sites inside them.
for site in OilTankUpgrade1 OilTankUpgrade2 \
    mirel_2_GasStation mirel_2_GasStation_GasTank2 mirel_2_GasStation_GasTank3 \
    mirel_2_GasStation_Pump2 mirel_2_GasStation_Pump3 mirel_2_GasStation_Pump4 \
    mirel_2_GasStation_CarWash mirel_2_GasStation_PumpCrew \
    mirel_2_ProductionLine1_ProductionLine1_Pipe1 mirel_2_ProductionLine1_ProductionLine1_Pipe2 \
    mirel_2_ProductionLine2 mirel_2_ProductionLine2_ProductionLine2_Pipe1 \
    mirel_2_ProductionLine2_ProductionLine2_Pipe2 \
    mirel_2_ProductionLine3 mirel_2_ProductionLine3_ProductionLine3_Pipe1 \
    mirel_2_ProductionLine3_ProductionLine3_Pipe2 \
    mirel_2_TruckArea mirel_2_TireFactory mirel_2_TireFactory_TireFactory_Level2 \
    mirel_2_TireFactory_TireFactory_Level3 \
    mirel_2_ProductionLine4 mirel_2_ProductionLine4_ProductionLine4_Pipe1 \
    mirel_2_ProductionLine4_ProductionLine4_Pipe2 \
    mirel_2_PlasticWorks mirel_2_WorkerLodge; do
    set_value "HarbourBase_${site}_interactor_money" int 0
done
set_value HarbourBase_mirel_2_WorkerLodge_interactor text '{"items":[{"productDefinition":{"instanceID":0},"amount":0}]}'
set_value HarbourBase_mirel_2_WorkerLodge_BarrelHireZone_currentDefIndex int 2
set_value HarbourBase_mirel_2_GasStation_PumpCrew_PumpHireZone_currentDefIndex int 1
set_value IsConnectionMade int 1
set_value IsPaletteCarried int 1
set_value money int 100000

# Ten minutes of the late game left to run, the player out of the way of every pad.
cat >"$work/late.json" <<'JSON'
{"steps": [{"at": 0.5, "place": [-20, 0, -62]}, {"at": 600, "quit": true}]}
JSON
"$oilport" run --quiet --store "$out" --script "$work/late.json" --store-sync end >/dev/null
