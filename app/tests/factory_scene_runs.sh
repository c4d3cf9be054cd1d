#!/usr/bin/env bash
# Plays the factory scene through the real program: barrels from the source through the input holes, the
# second line bought, the oil they cost, the tire factory and the plastic arm, the pipe upgrade, the stock
# across a restart, and a damaged store.
# Usage: factory_scene_runs.sh PATH_TO_OILPORT
source "$(dirname "$0")/run_kit.sh"
set_int() { "$oilport" prefs --store "$1" set "$2" int "$3"; }
run() { "$oilport" run --scene factory --quiet "$@"; }
# Five barrels from the source (one per 0.6 s) handed in at the point `$2`, after an optional visit to `$1`.
script() {
    cat >"$work/$3.json" <<JSON
{"steps": [{"at": 0.5, "place": $1}, {"at": 3.5, "place": [0, 0, -6]}, {"at": 7.5, "place": $2},
           {"at": 12, "place": [0, 0, 0]}]}
JSON
}
script '[12, 0, 6]' '[0, 0, 6]' line1
script '[0, 0, 0]' '[0, 0, 6]' hole
script '[0, 0, 0]' '[-6, 0, 6]' plastic
script '[0, 0, 0]' '[6, 0, -6]' stock
script '[6, 0, 2]' '[0, 0, 0]' upgrade

# Line1 bought for 100, then five barrels through InputHole: 24 full barrels become 29, 50 oil used.
a="$work/line1.sqlite3"
run --store "$a" --script "$work/line1.json" --seconds 60 --log "$work/a.log"
is "$a" money 300
sum=$(($(get "$a" Machine0_barrelCount) + $(get "$a" Machine1_barrelCount)))
[ "$sum" = 29 ] || fail "the two machines hold $sum full barrels, wanted 29"
is "$a" OilTankCurrentVolume 450
grep -q 'REQUEST: 1' "$work/a.log" || fail "Machine1 never asked"
grep -q 'WAITTIME: 5.5' "$work/a.log" || fail "no barrel reached a filling point"
grep -q 'IF (' "$work/a.log" || fail "no full pallet was replaced"
# The same run on a fresh store leaves the same store.
a_again="$work/line1-again.sqlite3"
run --store "$a_again" --script "$work/line1.json" --seconds 60
[ "$("$oilport" prefs --store "$a" list)" = "$("$oilport" prefs --store "$a_again" list)" ] ||
    fail "two equal runs left different stores"
# A restart rebuilds the pallets from the counts and asks again.
run --store "$a" --seconds 2 --log "$work/a2.log"
grep -q "REQUEST: 0" "$work/a2.log" || fail "Machine0 did not ask after the restart"
grep -q "REQUEST: 1" "$work/a2.log" || fail "the restored Machine1 did not take its index"

# With 15 oil only one barrel is filled; the other four wait in the hole.
b="$work/low.sqlite3"
set_int "$b" OilTankCurrentVolume 15
run --store "$b" --script "$work/hole.json" --seconds 45
is "$b" Machine0_barrelCount 13
is "$b" OilTankCurrentVolume 5

# The tire factory makes two tires from 25 oil and keeps 5.
c="$work/tires.sqlite3"
set_int "$c" Factory_TireFactoryOilTankCurrentVolume 25
run --store "$c" --seconds 25
is "$c" Factory_TireFactoryOilTankCurrentVolume 5
is "$c" Factory_TireFactory_barrelCount 2

# Five barrels into the plastic arm: 50 in, two rolls of 20 out, 10 left.
d="$work/plastic.sqlite3"
run --store "$d" --script "$work/plastic.json" --seconds 40 --log "$work/d.log"
is "$d" OilTank_PlasticMachine_CurrentVolume 10
[ "$(grep -c 'GRAP CALLED' "$work/d.log")" -ge 5 ] || fail "the plastic arm grabbed fewer than five times"

# The pipe upgrade costs 50.
e="$work/upgrade.sqlite3"
run --store "$e" --script "$work/upgrade.json" --seconds 4
is "$e" Machine0_pipeLevel 1
is "$e" money 350

# The stock keeps its count across a restart and recreates it: five more make ten.
f="$work/stock.sqlite3"
run --store "$f" --script "$work/stock.json" --seconds 14
is "$f" Sequencer_Factory_Stock_barrel_count 5
run --store "$f" --script "$work/stock.json" --seconds 14
is "$f" Sequencer_Factory_Stock_barrel_count 10

# A damaged store starts, warns about each key and clamps.
g="$work/hostile.sqlite3"
set_int "$g" Machine0_pipeLevel 7
set_int "$g" Factory_TireFactoryOilTankLevel -3
set_int "$g" Machine0_barrelCount 1000000
set_int "$g" Factory_TireFactory_barrelCount 1000000
set_int "$g" Sequencer_Factory_Stock_barrel_count 1000000
run --store "$g" --seconds 2 --log "$work/g.log"
for key in Machine0_pipeLevel Factory_TireFactoryOilTankLevel Machine0_barrelCount Factory_TireFactory_barrelCount \
    Sequencer_Factory_Stock_barrel_count; do
    [ "$(grep -c "'$key'" "$work/g.log")" = 1 ] || fail "no single warning naming $key"
done
grep -q 'REQUEST' "$work/g.log" && fail "a machine holding the clamped 60 barrels asked for more"
is "$g" Machine0_pipeLevel 7

finish "factory scene runs"
