#!/usr/bin/env bash
# Plays the default scene through the real program: the scene passes check, the three pads of a fresh store
# are paid in order with the 400 it starts with, a second run restores all three without building anything
# again, the belt fills the barrel stack, the forklift driven with two pallets to the crane's drop zone is
# paid for and unlocks the garage, a driller driven onto the field drills and its hose plugged into the full
# tank flows once the arm uses oil, the arm fills barrels the player carries into the input hole onto the
# first line's pallets, the crane pays for green barrels in its drop zone, the garage makes a driller once
# the pallets are delivered, the upgraders (player, garage, helpers) sell their levels, the camera zones
# name their places, the video-paid lighthouse and the canteen are built, a car is fuelled at the gas
# station's plugged pump and pays, hired workers carry barrels to the arm, a pipe upgrade raises the first
# line's level, the tank's upgrade and the truck area work once bought, the tire factory makes tires from
# its oil, the blue line is the arm's fourth machine, the plastic arm makes rolls of its barrels, the paid
# hangar takes off and the game starts over as a fresh install, and ten minutes of play log no warning or
# error.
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
# paid STORE SITE...: the pads of those sites of the hall paid off.
paid() {
    local store="$1"
    shift
    for site in "$@"; do
        "$oilport" prefs --store "$store" set "HarbourBase_mirel_2_${site}_interactor_money" int 0
    done
}
# paid_in_kind STORE SITE: the pad of that site of the hall, which asks for products and money, paid off.
paid_in_kind() {
    paid "$1" "$2"
    "$oilport" prefs --store "$1" set "HarbourBase_mirel_2_${2}_interactor" text \
        '{"items":[{"productDefinition":{"instanceID":0},"amount":0}]}'
}
# buy NAME STORE PRICE X Z: a minute on STORE with PRICE to spend, standing on the pad at (X, 0, Z) for 7.5 s
# and then out of the way; the pad takes it all.
buy() {
    local name="$1" store="$2"
    "$oilport" prefs --store "$store" set money int "$3"
    local on='{"at": 0.5, "place": [%s, 0, %s]}' off='{"at": 8, "place": [-20, 0, -62]}, {"at": 60, "quit": true}'
    printf "{\"steps\": [$on, $off]}\n" "$4" "$5" >"$work/$name.json"
    quiet "$name" --store "$store" --script "$work/$name.json"
    is "$store" money 0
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
# The stack rebuilds its saved count before the belt looks at it, so a launch adds no barrel above the 20.
is "$s" Sequencer_HarbourBase_mirel_2_BarrelGenerator_BarrelStack_barrel_count "$count"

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

# The forklift, driven: walked into from behind, south-west to the green line's "Pallets" (the machine's
# 12 barrels drop to 6), north up the hall's west side and east into the harbour's "DropZone"; then back
# round the machines for the second pallet and the same way again, and left. The crane ships the twelve
# green barrels at 100 each, and the second pallet delivered unlocks the garage.
k="$work/forklift.sqlite3"
cp "$s" "$k"
cat >"$work/forklift.json" <<'JSON'
{"steps": [{"at": 0.5, "place": [20, 0, -80.5]}, {"at": 1, "joystick": [0, 1]}, {"at": 2.5, "joystick": [-0.2, -1]},
           {"at": 7.3, "joystick": [-1, 0]}, {"at": 10, "joystick": [0, 1]}, {"at": 16.5, "joystick": [1, 0]},
           {"at": 17.6, "joystick": [0, -1]}, {"at": 20, "joystick": [0.4, -1]}, {"at": 24.3, "joystick": [-1, 0]},
           {"at": 27, "joystick": [0, 1]}, {"at": 33.5, "joystick": [1, 0]}, {"at": 34.6, "joystick": [0, 0]},
           {"at": 36.5, "click": "Canvas/ExitButton"}, {"at": 120, "quit": true}]}
JSON
quiet forklift --store "$k" --script "$work/forklift.json"
is "$k" is_forklift_entered 1
is "$k" OutputMachine_Green_barrelCount 0
is "$k" carriedpallette 2
is "$k" IsPaletteCarried 1
is "$k" DrillerGarage_unlocked 1
is "$k" HarbourBase_CraneArea_DropZone '{"productItems":[]}'
is "$k" MoneyStacker_HarbourBase_CraneArea_CraneStack_total_money 1200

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

# A drilled rig south of the tank, its hose in the player's hand: carried into the tank's trigger the hose
# plugs into the first socket, the tank draws the rig's oil while it has room, and the first plugged hose
# is remembered ("IsConnectionMade").
dr="$work/hose.sqlite3"
cp "$g" "$dr"
"$oilport" prefs --store "$dr" set OilTankCurrentVolume int 200
rig='{"position":{"x":14.0,"y":0.0,"z":-126.0},"isConstructed":true,"connectedSlotId":-1,'
rig+='"oilAmount":300.0,"petrolHole":"none","initialAmount":300.0,"storageKey":"DrillerGarage_0"}'
"$oilport" prefs --store "$dr" set DrillerGarage_0_driller text "$rig"
echo '{"steps": [{"at": 2, "place": [10, 0, -116.5]}, {"at": 4, "place": [16, 0, -104]}, {"at": 30, "quit": true}]}' \
    >"$work/hose.json"
quiet hose --store "$dr" --script "$work/hose.json"
is "$dr" IsConnectionMade 1
rig="$(get "$dr" DrillerGarage_0_driller)"
case "$rig" in *'"connectedSlotId":0,'*) ;; *) fail "the rig's hose is not in the first socket: $rig" ;; esac
left="$(printf '%s' "$rig" | sed 's/.*"oilAmount":\([0-9.]*\).*/\1/')"
tank="$(get "$dr" OilTankCurrentVolume)"
awk -v l="$left" -v t="$tank" 'BEGIN { exit !(t > 200 && t - 200 == 300 - l) }' ||
    fail "the rig kept $left of its 300 and the tank went from 200 to $tank"

# A driller from the garage driven round the garage's east side onto the field and drilled over a hole by
# its drill button; the player comes out with the hose and carries it into the tank's trigger, where it
# plugs into the first socket. The tank is full (500), so the rig gives nothing until the arm uses some: five
# barrels carried to the input hole then take 50, and the rig gives them back.
dd="$work/drill.sqlite3"
cp "$s" "$dd"
"$oilport" prefs --store "$dd" set IsPaletteCarried int 1
cat >"$work/drill.json" <<'JSON'
{"steps": [{"at": 1, "place": [24, 0, -113.5]}, {"at": 3, "joystick": [1, 0]}, {"at": 4.1, "joystick": [0, -1]},
           {"at": 7.4, "joystick": [0, 0]}, {"at": 9.5, "click": "HarbourBase/DrillerGarage/Driller/Canvas/DrillButton"},
           {"at": 16, "place": [14, 0, -114]}, {"at": 18, "place": [-16.5, 0, -93.6]}, {"at": 24, "place": [-11.5, 0, -93.5]},
           {"at": 30, "place": [-18.278223, -0.02, -87.0636902]}, {"at": 90, "quit": true}]}
JSON
quiet drill --store "$dd" --script "$work/drill.json"
is "$dd" total-drill-count 1
is "$dd" IsConnectionMade 1
is "$dd" OutputMachine_Green_barrelCount 17
is "$dd" OilTankCurrentVolume 500
rig="$(get "$dd" DrillerGarage_0_driller)"
case "$rig" in *'"isConstructed":true,"connectedSlotId":0,'*) ;; *) fail "the drilled rig is not plugged in: $rig" ;; esac
case "$rig" in *'"petrolHole":"PetrolHole_'*) ;; *) fail "the rig drilled no hole of the field: $rig" ;; esac
given="$(printf '%s' "$rig" | sed 's/.*"oilAmount":\([0-9.]*\).*"initialAmount":\([0-9.]*\).*/\2 \1/')"
awk -v g="$given" 'BEGIN { split(g, a, " "); exit !(a[1] - a[2] > 49.99 && a[1] - a[2] < 50.01) }' ||
    fail "the rig gave '$given' (initial, left), wanted the 50 the arm used"

# The player's upgrader north-east of the start: its pad opens the upgrades popup, where 500 buy the first
# carrying level.
pu="$work/upgrader.sqlite3"
cp "$s" "$pu"
"$oilport" prefs --store "$pu" set money int 600
cat >"$work/upgrader.json" <<'JSON'
{"steps": [{"at": 1, "place": [-12, 0, -84.5]}, {"at": 2, "click": "UpgradesPopup/Inside/Contents/UpgradeRow[0]/Buy"},
           {"at": 5, "place": [-18.278223, -0.02, -87.0636902]}, {"at": 8, "quit": true}]}
JSON
quiet upgrader --store "$pu" --script "$work/upgrader.json"
is "$pu" HarbourBase_PlayerUpgrader_capacity_upgrade_level 1
is "$pu" money 100

# The garage's upgrader east of its zone: 1,500 in its popup make a driller every 50 s instead of 60, so the
# countdown after the first driller starts from 50.
gu="$work/garage-upgrader.sqlite3"
cp "$s" "$gu"
"$oilport" prefs --store "$gu" set money int 2000
"$oilport" prefs --store "$gu" set IsPaletteCarried int 1
cat >"$work/garage-upgrader.json" <<'JSON'
{"steps": [{"at": 1, "place": [30, 0, -113]}, {"at": 2, "click": "UpgradesPopup/Inside/Contents/UpgradeRow[0]/Buy"},
           {"at": 3, "place": [24, 0, -113.5]}, {"at": 12, "quit": true}]}
JSON
quiet garage-upgrader --store "$gu" --script "$work/garage-upgrader.json"
is "$gu" HarbourBase_GarageUpgrader_productiontime_upgrade_level 1
is "$gu" money 500
is "$gu" DrillerGarage_drillerCounter 1
timer="$(get "$gu" DrillerGarage_timer)"
[ -n "$timer" ] && [ "$timer" -gt 40 ] && [ "$timer" -le 50 ] || fail "the garage counts down from '$timer', wanted 50"

# The camera zones: the harbour's and the oil field's name the place the first times the player walks in.
cz="$work/zones.sqlite3"
cp "$s" "$cz"
cat >"$work/zones.json" <<'JSON'
{"steps": [{"at": 1, "place": [0, 0, -60]}, {"at": 3, "place": [30, 0, -140]}, {"at": 5, "place": [0, 0, -60]},
           {"at": 7, "quit": true}]}
JSON
quiet zones --store "$cz" --script "$work/zones.json"
is "$cz" zone_HARBOUR_written 2
is "$cz" "zone_OIL FIELD_written" 1

# The lighthouse on the quay, paid by a video: two seconds on its pad and the video build it.
lh="$work/lighthouse.sqlite3"
cp "$s" "$lh"
echo '{"steps": [{"at": 1, "place": [-22, 0, -53]}, {"at": 6, "place": [-20, 0, -62]}, {"at": 8, "quit": true}]}' \
    >"$work/lighthouse.json"
quiet lighthouse --store "$lh" --script "$work/lighthouse.json" --events "$work/lighthouse.events"
is "$lh" HarbourBase_Lighthouse_interactor_unlock 1
is "$lh" money 0
[ "$(constructions "$work/lighthouse.events")" = "HarbourBase_Lighthouse " ] ||
    fail "the lighthouse's pad built '$(constructions "$work/lighthouse.events")'"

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

# The second pump, 800 on its pad south of the islands: its cars stop 4 m east of the first pump's, and its
# gun plugged into the one waiting pays 125 onto its own stack.
n="$work/pump2.sqlite3"
cp "$s" "$n"
paid "$n" GasStation
"$oilport" prefs --store "$n" set money int 800
cat >"$work/pump2.json" <<'JSON'
{"steps": [{"at": 0.5, "place": [36, 0, -101]}, {"at": 8, "place": [20, 0, -100]}, {"at": 25, "place": [33, 0, -98]},
           {"at": 26, "place": [33, 0, -94]}, {"at": 27, "place": [20, 0, -100]}, {"at": 60, "quit": true}]}
JSON
quiet pump2 --store "$n" --script "$work/pump2.json"
is "$n" money 0
is "$n" HarbourBase_mirel_2_GasStation_Pump2_interactor_money 0
is "$n" MoneyStacker_HarbourBase_mirel_2_GasStation_Pump2_Money_total_money 125

# The car wash, 1,000 on its pad north of the station: it stands at the end of the cars' entry path, so
# every car is washed on its way to a pump, 25 a wash onto the wash's stack.
cw="$work/wash.sqlite3"
cp "$s" "$cw"
paid "$cw" GasStation
buy wash "$cw" 1000 33 -78
is "$cw" HarbourBase_mirel_2_GasStation_CarWash_interactor_money 0
washed="$(get "$cw" MoneyStacker_HarbourBase_mirel_2_GasStation_CarWash_WashStack_total_money)"
[ -n "$washed" ] && [ "$washed" -gt 0 ] && [ $((washed % 25)) -eq 0 ] || fail "the car wash took '$washed'"

# The station's second tank, 800 on the pad west of it, raises its level (room for 2,500 fuel); the third
# tank's pad takes its place.
gt="$work/gas-tank.sqlite3"
cp "$s" "$gt"
paid "$gt" GasStation
buy gas-tank "$gt" 1000 28 -89
is "$gt" HarbourBase_mirel_2_GasStation_GasStationOilTankLevel 1
is "$gt" HarbourBase_mirel_2_GasStation_GasTank2_interactor_money 0
is "$gt" HarbourBase_mirel_2_GasStation_GasTank3_interactor_money 2500

# The pump crew, after the second pump: 1,500 on its pad east of the islands build its hiring zone, where
# 800 more hire a pump worker, who plugs the guns into the waiting cars with nobody else there.
pc="$work/crew.sqlite3"
cp "$s" "$pc"
paid "$pc" GasStation
"$oilport" prefs --store "$pc" set HarbourBase_mirel_2_GasStation_Pump2_interactor_money int 0
"$oilport" prefs --store "$pc" set money int 2300
cat >"$work/crew.json" <<'JSON'
{"steps": [{"at": 0.5, "place": [50, 0, -97]}, {"at": 8, "place": [50, 0, -92.5]}, {"at": 16, "place": [20, 0, -100]},
           {"at": 90, "quit": true}]}
JSON
quiet crew --store "$pc" --script "$work/crew.json"
is "$pc" money 0
is "$pc" HarbourBase_mirel_2_GasStation_PumpCrew_interactor_money 0
is "$pc" HarbourBase_mirel_2_GasStation_PumpCrew_PumpHireZone_currentDefIndex 1
for stack in Pump1Money Pump2_Money; do
    paid_in="$(get "$pc" "MoneyStacker_HarbourBase_mirel_2_GasStation_${stack}_total_money")"
    [ -n "$paid_in" ] && [ "$paid_in" -ge 125 ] || fail "the pump worker left $stack at '$paid_in'"
done

# The pump helpers' upgrader beside the crew's hiring zone: with one pump worker hired its popup shows one row,
# whose first level costs 800.
ph="$work/pump-helpers.sqlite3"
cp "$pc" "$ph"
"$oilport" prefs --store "$ph" set money int 900
cat >"$work/pump-helpers.json" <<'JSON'
{"steps": [{"at": 1, "place": [54, 0, -97]}, {"at": 2, "click": "PumpHelperUpgradesPopup/Inside/Contents/HelperUpgradeRow[0]/Buy"},
           {"at": 5, "place": [20, 0, -100]}, {"at": 8, "quit": true}]}
JSON
quiet pump-helpers --store "$ph" --script "$work/pump-helpers.json"
is "$ph" HarbourBase_PumpHelperUpgrader_pumper1_upgrade_level 1
is "$ph" money 100

# Two workers hired at the lodge (8 empty barrels and 1,000): they fetch from the belt's stack and carry to
# the input hole, so the line fills barrels from the tank with nobody carrying for them.
w="$work/workers.sqlite3"
cp "$s" "$w"
paid_in_kind "$w" WorkerLodge
"$oilport" prefs --store "$w" set HarbourBase_mirel_2_WorkerLodge_BarrelHireZone_currentDefIndex int 2
quiet workers --store "$w" --seconds 90
count="$(get "$w" OutputMachine_Green_barrelCount)"
tank="$(get "$w" OilTankCurrentVolume)"
[ -n "$count" ] && [ "$count" -gt 12 ] || fail "the green line holds '$count' after the workers' 90 s"
[ -n "$tank" ] && [ "$tank" -le $((500 - 10 * (count - 12))) ] || fail "$count barrels on the line, '$tank' oil left"

# The barrel helpers' upgrader north of the lodge's hiring zone: with two workers hired, 800 buy the first
# worker's first level and a watched video with 400 the second's.
bh="$work/barrel-helpers.sqlite3"
cp "$w" "$bh"
"$oilport" prefs --store "$bh" set money int 1200
cat >"$work/barrel-helpers.json" <<'JSON'
{"steps": [{"at": 1, "place": [-31, 0, -82]}, {"at": 2, "click": "HelperUpgradesPopup/Inside/Contents/HelperUpgradeRow[0]/Buy"},
           {"at": 4, "click": "HelperUpgradesPopup/Inside/Contents/HelperUpgradeRow[1]/Green"},
           {"at": 8, "place": [-18.278223, -0.02, -87.0636902]}, {"at": 12, "quit": true}]}
JSON
quiet barrel-helpers --store "$bh" --script "$work/barrel-helpers.json"
is "$bh" HarbourBase_BarrelHelperUpgrader_worker1_upgrade_level 1
is "$bh" HarbourBase_BarrelHelperUpgrader_worker2_upgrade_level 1
is "$bh" money 0

# The canteen, after the lodge: 700 on its pad build it; the caps from its crate put on its shelf are
# taken by the customers its waiter has served coffee at the tables.
ct="$work/canteen.sqlite3"
cp "$s" "$ct"
paid_in_kind "$ct" WorkerLodge
"$oilport" prefs --store "$ct" set money int 700
cat >"$work/canteen.json" <<'JSON'
{"steps": [{"at": 1, "place": [-22, 0, -110]}, {"at": 5, "place": [-40, 0, -106]}, {"at": 9, "place": [-34, 0, -106.5]},
           {"at": 14, "place": [-18.278223, -0.02, -87.0636902]}, {"at": 15, "quit": true}]}
JSON
quiet canteen --store "$ct" --script "$work/canteen.json" --events "$work/canteen.events"
is "$ct" money 0
[ "$(constructions "$work/canteen.events")" = "HarbourBase_mirel_2_Canteen " ] ||
    fail "the canteen's pad built '$(constructions "$work/canteen.events")'"
# Served customers take caps while the player stocks the shelf: how many are left there depends on when
# they came, but some are.
caps="$(get "$ct" HarbourBase_mirel_2_Canteen_Shelf)"
[[ "$caps" == '{"productItems":["Cap"'* ]] || fail "the canteen's shelf holds '$caps' after the crate's caps were put on it"
quiet canteen-served --store "$ct" --seconds 40
is "$ct" HarbourBase_mirel_2_Canteen_Shelf '{"productItems":[]}'

# The first line's pipe: 700 at its pad south of the pallets raise the pipe level to 1, and the second
# pipe's pad appears in its place and takes the rest of the balance.
u="$work/pipe.sqlite3"
cp "$s" "$u"
buy pipe "$u" 1000 -3 -107.5
is "$u" OutputMachine_Green_pipeLevel 1
is "$u" HarbourBase_mirel_2_ProductionLine1_ProductionLine1_Pipe1_interactor_money 0
is "$u" HarbourBase_mirel_2_ProductionLine1_ProductionLine1_Pipe2_interactor_money 1700

# Later facilities, bought by presetting their pads: once a hose has been plugged ("IsConnectionMade") the
# tank's first upgrade shows and 1,000 raise its level; the truck area pays 250 a product for a load of 8
# tires in its load zone.
t="$work/later.sqlite3"
cp "$s" "$t"
"$oilport" prefs --store "$t" set IsConnectionMade int 1
paid "$t" GasStation ProductionLine2 TruckArea
"$oilport" prefs --store "$t" set HarbourBase_mirel_2_TruckArea_TruckLoadZone text \
    '{"productItems":["Tire","Tire","Tire","Tire","Tire","Tire","Tire","Tire"]}'
buy later "$t" 1000 4 -110
is "$t" OilTankLevel 1
is "$t" HarbourBase_OilTankUpgrade1_interactor_money 0
is "$t" MoneyStacker_HarbourBase_mirel_2_TruckArea_TruckStack_total_money 2000
is "$t" HarbourBase_mirel_2_TruckArea_TruckLoadZone '{"productItems":[]}'

# The tire factory, after the truck area: 3,300 on its pad build it, and the oil of the green barrels the
# forklift brings in (10 each) becomes tires, one per 10 oil, laid on its pallets for the truck.
r="$work/tires.sqlite3"
cp "$s" "$r"
paid "$r" GasStation ProductionLine2 TruckArea
"$oilport" prefs --store "$r" set HarbourBase_mirel_2_TireFactory_TireFactoryOilTankCurrentVolume int 30
buy tires "$r" 3300 -24 -69
is "$r" HarbourBase_mirel_2_TireFactory_interactor_money 0
is "$r" HarbourBase_mirel_2_TireFactory_TireFactoryOilTankCurrentVolume 0
is "$r" HarbourBase_mirel_2_TireFactory_TireFactory_barrelCount 3
# Its first level, 2,700 on the pad north of it, raises the tank's level; the second's pad takes its place.
v="$work/tire-level.sqlite3"
cp "$r" "$v"
buy tire-level "$v" 3000 -28 -68
is "$v" HarbourBase_mirel_2_TireFactory_TireFactoryOilTankLevel 1
is "$v" HarbourBase_mirel_2_TireFactory_TireFactory_Level2_interactor_money 0
is "$v" HarbourBase_mirel_2_TireFactory_TireFactory_Level3_interactor_money 6400

# The blue line, after the red line and the tire factory: 5,000 on its pad east of the red one build it
# as the arm's fourth machine, and eight empty barrels in the input hole go two to each line, blue included.
b="$work/blue.sqlite3"
cp "$r" "$b"
paid "$b" ProductionLine3
eight="$(printf '"EmptyBarrel",%.0s' 1 2 3 4 5 6 7 8)"
"$oilport" prefs --store "$b" set HarbourBase_InputHole text "{\"productItems\":[${eight%,}]}"
buy blue "$b" 5000 8 -90
is "$b" HarbourBase_mirel_2_ProductionLine4_interactor_money 0
is "$b" HarbourBase_InputHole '{"productItems":[]}'
total=0
for line in Green Gas Red Blue; do
    filled="$(get "$b" "OutputMachine_${line}_barrelCount")"
    [ -n "$filled" ] && [ "$filled" -gt 12 ] || fail "the $line line holds '$filled' after the blue line was bought"
    total=$((total + filled))
done
[ "$total" -eq $((4 * 12 + 8)) ] || fail "the four lines hold $total barrels, wanted the 48 they start with and 8"

# The plastic works, after the tire factory: 8,300 on its pad build them, and the plastic arm empties the
# barrels in its input hole into its small tank (10 oil each), making a roll onto the pallet of 20 oil.
k="$work/plastic.sqlite3"
cp "$b" "$k"
"$oilport" prefs --store "$k" set HarbourBase_mirel_2_PlasticWorks_PlasticInput text "{\"productItems\":[${eight%,}]}"
buy plastic "$k" 8300 -25 -101
is "$k" HarbourBase_mirel_2_PlasticWorks_interactor_money 0
is "$k" HarbourBase_mirel_2_PlasticWorks_PlasticInput '{"productItems":[]}'
left="$(get "$k" OilTank_PlasticMachine_CurrentVolume)"
[ -n "$left" ] && [ "$left" -lt 20 ] && [ $(((8 * 10 - left) % 20)) -eq 0 ] ||
    fail "the plastic arm's tank holds '$left' of the 80 oil of eight barrels, wanted less than a roll's 20"

# The take-off: with every site of the chain built, the hangar paid (20 empty barrels and 25,000) builds
# at the start, its plane takes off, the store is erased and the scene reloads as a fresh install, so the
# opening plays again exactly as on a new store.
o="$work/takeoff.sqlite3"
cp "$k" "$o"
paid_in_kind "$o" Hangar
run --store "$o" --seconds 30 --log "$work/takeoff.log" 2>"$work/takeoff.err"
[ ! -s "$work/takeoff.err" ] || fail "the take-off logged: $(head -5 "$work/takeoff.err")"
grep -q 'Take-off: every stored value erased' "$work/takeoff.log" || fail "the paid hangar did not take off"
grep -q 'Restart: stored values erased before the scene was built' "$work/takeoff.log" || fail "no fresh reload"
for key in restart-pending money HarbourBase_mirel_2_Hangar_interactor_money \
    HarbourBase_mirel_2_interactor_money HarbourBase_mirel_2_PlasticWorks_PlasticInput \
    OilTank_PlasticMachine_CurrentVolume OutputMachine_Blue_barrelCount; do
    is "$o" "$key" ""
done
quiet after-takeoff --store "$o" --script "$work/opening.json" --events "$work/after.events"
is "$o" money 0
built="$(constructions "$work/after.events")"
[ "$built" = "HarbourBase_mirel_2 HarbourBase_mirel_2_BarrelGenerator HarbourBase_mirel_2_ProductionLine1 " ] ||
    fail "after the take-off the opening built '$built'"

# Ten minutes of a fresh game left alone: nothing to warn about.
l="$work/long.sqlite3"
quiet ten-minute --store "$l" --seconds 600 --report "$work/long.json"
grep -q '"money": 400,' "$work/long.json" || fail "ten minutes left alone: $(cat "$work/long.json")"

# Ten minutes with every site built so far and three workers hired: the three lines fill from the tank and
# nothing warns, even once the tank runs dry.
a="$work/all.sqlite3"
cp "$w" "$a"
paid "$a" GasStation ProductionLine2 ProductionLine3 TruckArea
"$oilport" prefs --store "$a" set HarbourBase_mirel_2_WorkerLodge_BarrelHireZone_currentDefIndex int 3
"$oilport" prefs --store "$a" set IsPaletteCarried int 1
quiet everything --store "$a" --seconds 600
for line in Green Gas Red; do
    filled="$(get "$a" "OutputMachine_${line}_barrelCount")"
    [ -n "$filled" ] && [ "$filled" -gt 12 ] || fail "the $line line holds '$filled' after ten minutes"
done

finish "default scene runs"
