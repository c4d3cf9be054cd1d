#!/usr/bin/env bash
# The end-to-end test of the whole game: the autopilot plays a fresh install of the default scene to the
# take-off through the real program. An hour and a half of play: the release build runs it in seconds,
# the sanitizers' builds would take many minutes, so only release builds register it.
# Usage: autoplay_takeoff.sh PATH_TO_OILPORT
source "$(dirname "$0")/run_kit.sh"

# A fresh install played to the take-off by the bot with no rewarded videos: every site on the way to
# the hangar built, within the one to two hours the scene's economy aims at; and the money
# plot and the map drawn.
"$oilport" autoplay --quiet --report "$work/takeoff.json" --plot "$work/plot.png" --map "$work/map.png" ||
    fail "the bot did not take off: $(head -c 600 "$work/takeoff.json")"
python3 - "$work/takeoff.json" <<'PY' || fail "the take-off is not what it should be"
import json, sys
report = json.load(open(sys.argv[1]))
assert report["result"] == "take-off" and report["stall"] is None, report["result"]
assert 3600 <= report["takeOffSeconds"] <= 7200, report["takeOffSeconds"]
built = [c["name"] for c in report["constructions"]]
way = ["GasStation", "ProductionLine2", "ProductionLine3", "TruckArea", "TireFactory", "ProductionLine4",
       "PlasticWorks", "Hangar"]
for site in way:
    assert "HarbourBase/mirel_2/" + site in built, (site, built)
assert report["ads"]["shown"] == 0, report["ads"]
PY
[ -s "$work/plot.png" ] && [ -s "$work/map.png" ] || fail "the pictures of the take-off run are missing"

finish "autoplay take-off"
