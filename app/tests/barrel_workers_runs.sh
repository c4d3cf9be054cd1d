#!/usr/bin/env bash
# Hired barrel workers keep the factory going through the real program: in the fixture
# data/barrel-workers.json (the factory scene with the fuel scene's barrel belt in place of the endless
# source, the hiring scene's crew and hiring zone, and a demander on the arm's input hole) nobody but the
# workers carries barrels from the belt's stack to the input hole.
# Usage: barrel_workers_runs.sh PATH_TO_OILPORT
source "$(dirname "$0")/run_kit.sh"
scene="$(dirname "$0")/data/barrel-workers.json"
run() { "$oilport" run --scene "$scene" --quiet "$@"; }

"$oilport" check "$scene" >/dev/null || fail "the fixture fails its check"

# Nobody hired: the belt fills its stack and the machine keeps the twelve barrels of a new game.
run --store "$work/none.sqlite3" --seconds 60
[ "$(get "$work/none.sqlite3" Machine0_barrelCount)" = "" ] || fail "a machine filled barrels with nobody to carry them"
[ "$(get "$work/none.sqlite3" OilTankCurrentVolume)" = "" ] || fail "the tank was used with nobody to carry barrels"
get "$work/none.sqlite3" Factory_BarrelStack | grep -q EmptyBarrel || fail "the belt stacked no barrels"

# Both workers hired (the zone rebuilds them at start): they fetch from the belt, the arm fills each barrel
# with 10 from the tank and the machine's count grows.
run --store "$work/hired.sqlite3" --seconds 0
"$oilport" prefs --store "$work/hired.sqlite3" set Factory_HireZone_currentDefIndex int 2
run --store "$work/hired.sqlite3" --seconds 90
count=$(get "$work/hired.sqlite3" Machine0_barrelCount)
tank=$(get "$work/hired.sqlite3" OilTankCurrentVolume)
[ -n "$count" ] && [ "$count" -gt 12 ] || fail "the machine holds '$count' barrels after the workers' 90 s, wanted more than 12"
[ -n "$tank" ] && [ "$tank" -lt 500 ] || fail "the tank holds '$tank' after the workers' 90 s, wanted less than 500"
# Every barrel on the machine's pallets took its 10 from the tank (more may be in the arm or on the line).
[ -n "$count" ] && [ -n "$tank" ] && [ $(( (500 - tank) / 10 )) -ge $((count - 12)) ] ||
    fail "$((count - 12)) barrels filled from $((500 - tank)) oil"

finish "barrel workers runs"
