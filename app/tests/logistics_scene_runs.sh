#!/usr/bin/env bash
# Plays the logistics scene through the real program and reads what it stored: the forklift driven down the
# lane, the truck's sale across a restart, two upgrades bought at the pad, and the take-off's restart.
# Usage: logistics_scene_runs.sh PATH_TO_OILPORT
source "$(dirname "$0")/run_kit.sh"
run() { "$oilport" run --scene logistics --quiet "$@"; }
# Whether $1 lies within $3 of $2.
near() { awk -v a="$1" -v b="$2" -v m="$3" 'BEGIN { d = a - b; if (d < 0) d = -d; exit !(d <= m) }'; }
field() { sed -n "s/.*\"$2\":\([-0-9.e]*\).*/\1/p" <<<"$1"; }

cat >"$work/drive.json" <<'JSON'
{"steps": [{"at": 0.5, "place": [0, 0, 0]}, {"at": 1, "joystick": [0, 1]}, {"at": 5, "joystick": [0, 0]},
           {"at": 7, "click": "Canvas/ExitButton"}, {"at": 22, "quit": true}]}
JSON
cat >"$work/truck.json" <<'JSON'
{"steps": [{"at": 0.5, "place": [-12, 0, -6]}, {"at": 5, "place": [-12, 0, 8]},
           {"at": 12, "place": [-6, 0, 0]}, {"at": 16, "quit": true}]}
JSON
cat >"$work/popup.json" <<'JSON'
{"steps": [{"at": 0.5, "key": "Space"}, {"at": 1, "place": [-6, 0, 6]},
           {"at": 2, "click": "ForkliftUpgradePopup/Panel/BuyButton"},
           {"at": 3, "click": "ForkliftUpgradePopup/Panel/RewardButton"},
           {"at": 4, "place": [-6, 0, 0]}, {"at": 5, "quit": true}]}
JSON
cat >"$work/hangar.json" <<'JSON'
{"steps": [{"at": 0.5, "place": [6, 0, -12]}, {"at": 4, "place": [-6, 0, 0]}]}
JSON

# Driving: entered by touch, straight away from the camera through the pallets (the machine's 12 barrels
# drop to 6) into the drop zone (one pallet delivered), left beside the exit point. The crane ships the six
# barrels: four on the first ship, two on the second, a VIP ship: 600 on its stack.
d="$work/drive.sqlite3"
run --store "$d" --script "$work/drive.json"
is "$d" is_forklift_entered 1
is "$d" GreenMachine_barrelCount 6
is "$d" carriedpallette 1
is "$d" MoneyStacker_Logistics_CraneArea_CraneStack_total_money 600
is "$d" arrivedShipCount 2
is "$d" vipShipCount 1
landed="$(get "$d" PlayerPosition)"
near "$(field "$landed" x)" -1.4 1.5 || fail "landed at x $(field "$landed" x), wanted about -1.4"
near "$(field "$landed" y)" 0.13 0.001 || fail "landed at height $(field "$landed" y), wanted 0.13"
near "$(field "$landed" z)" 24 2 || fail "landed at z $(field "$landed" z), wanted about 24"

# The truck: five tires from the source into the load are sold for 1250, once, also across a restart.
t="$work/truck.sqlite3"
run --store "$t" --script "$work/truck.json"
is "$t" MoneyStacker_Logistics_TruckArea_TruckStack_total_money 1250
is "$t" Logistics_TruckArea_TruckLoad '{"productItems":[]}'
run --store "$t" --seconds 12
is "$t" MoneyStacker_Logistics_TruckArea_TruckStack_total_money 1250

# The pad: a buy and a rewarded buy take 200 and the sale price 250 from 1400.
p="$work/popup.sqlite3"
run --store "$p" --script "$work/popup.json"
is "$p" money 950
is "$p" Forklift_level 2

# The take-off: the hangar is paid at about 1.4 s, the erase comes about 7.8 s later and the reload 2.5 s
# after that. A run ended a second after the erase leaves the marker; the next launch erases first.
h="$work/hangar.sqlite3"
run --store "$h" --script "$work/hangar.json" --seconds 10.2 --events "$work/h1.events"
is "$h" restart-pending 1
is "$h" money ""
grep -q '"total_constructions", 1' "$work/h1.events" || fail "the first game's hangar is not its first construction"
run --store "$h" --seconds 0.1 --log "$work/h2.log"
grep -q 'Restart: stored values erased before the scene was built' "$work/h2.log" || fail "the launch did not erase"
is "$h" restart-pending ""
run --store "$h" --script "$work/hangar.json" --seconds 3 --events "$work/h3.events"
grep -q '"total_constructions", 1' "$work/h3.events" || fail "the new game's hangar is not its first construction"
is "$h" money 350

# Without a kill the reload itself erases what the old scene wrote after the take-off.
r="$work/reload.sqlite3"
run --store "$r" --script "$work/hangar.json" --seconds 13 --log "$work/r.log"
grep -q 'Take-off: every stored value erased' "$work/r.log" || fail "no take-off"
grep -q 'Restart: stored values erased before the scene was built' "$work/r.log" || fail "no erase in the swap"
is "$r" restart-pending ""
is "$r" Logistics_Hangar_interactor_money ""

# Authoring mistakes are named by file, JSON path and what is missing.
cat >"$work/bad.json" <<'JSON'
{"version": 1, "objects": [
 {"name": "Forklift", "components": [
   {"type": "Forklift", "fields": {"upgradeBodies": [{"object": "Forklift/Body0"}, {"object": "Forklift/Body1"}]}}],
  "children": [{"name": "Body0"}, {"name": "Body1"}, {"name": "Forks", "components": [{"type": "ForkliftHolder"}]}]},
 {"name": "Popup", "components": [{"type": "ForkliftUpgradePopup"}]},
 {"name": "Hangar", "components": [{"type": "Hangar"}]}]}
JSON
if "$oilport" check "$work/bad.json" >"$work/bad.out" 2>&1; then fail "a broken forklift passed the check"; fi
for wanted in "/objects/0/components/0: Forklift needs a Rigidbody" \
    "/objects/0/components/0/fields/upgradeBodies: Forklift needs at least 3 entries" \
    "/objects/0/children/2/components/0/fields/forkliftPalletteContainer: ForkliftHolder needs" \
    "/objects/1/components/0/fields/maxButton: ForkliftUpgradePopup needs" \
    "/objects/2/components/0/fields/flightPos: Hangar needs"; do
    grep -qF "$wanted" "$work/bad.out" || fail "check did not say: $wanted"
done
"$oilport" check "$(dirname "$0")/../../assets/scenes/logistics.json" >/dev/null || fail "the shipped scene fails its check"

finish "logistics scene runs"
