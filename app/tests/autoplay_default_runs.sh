#!/usr/bin/env bash
# The autopilot on the default scene through the real program: it drives the forklift and plugs the pump
# guns, and a scene whose pallets have nowhere to go stalls with the reason.
# Usage: autoplay_default_runs.sh PATH_TO_OILPORT
source "$(dirname "$0")/run_kit.sh"
root="$(cd "$(dirname "$0")/../.." && pwd)"

# The default scene's first quarter hour: the forklift hauls the opening's pallets to the crane and the
# pump guns are plugged, which pays for the gas station and the second line.
"$oilport" autoplay --seconds 900 --quiet --report "$work/default.json" || true
python3 - "$work/default.json" <<'PY' || fail "the default scene's first quarter hour is not what it should be"
import json, sys
report = json.load(open(sys.argv[1]))
built = [c["name"] for c in report["constructions"]]
for site in ["HarbourBase/mirel_2/GasStation", "HarbourBase/mirel_2/ProductionLine2"]:
    assert site in built, (site, built)
assert report["driven"] > 100, report["driven"]
assert report["stall"] is None, report["stall"]
PY

# Without the crane's drop zone the pallets have nowhere to go: the run stalls and says so.
python3 - "$root/assets/scenes/default.json" "$work/no-drop-zone.json" <<'PY'
import json, sys
scene = json.load(open(sys.argv[1]))
def prune(node):
    node["children"] = [child for child in node.get("children", []) if child.get("name") != "DropZone"]
    for child in node["children"]:
        prune(child)
for template in scene["templates"]:
    prune(template["object"])
for root in scene["objects"]:
    prune(root)
json.dump(scene, open(sys.argv[2], "w"))
PY
code=0
"$oilport" autoplay --scene "$work/no-drop-zone.json" --seconds 3600 --quiet --report "$work/stuck.json" \
    2>"$work/stuck.err" || code=$?
[ "$code" = 1 ] || fail "autoplay without a drop zone exited $code, wanted 1: $(cat "$work/stuck.err")"
python3 - "$work/stuck.json" <<'PY' || fail "the stall without a drop zone is not named: $(cat "$work/stuck.json")"
import json, sys
stall = json.load(open(sys.argv[1]))["stall"]
assert stall and "no drop zone in sight takes GreenBarrel" in stall["reason"], stall
PY

finish "autoplay default runs"
