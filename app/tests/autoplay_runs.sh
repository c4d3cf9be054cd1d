#!/usr/bin/env bash
# The autopilot through the real program: it builds the sandbox by itself, its default store is a
# temporary one it leaves nothing of, --progress writes plain lines when stderr is no terminal, and
# scripts/balance.sh tabulates seeds.
# Usage: autoplay_runs.sh PATH_TO_OILPORT
source "$(dirname "$0")/run_kit.sh"

# No store given: a fresh one in a temporary folder, removed at the end.
code=0
TMPDIR="$work/tmp" && mkdir -p "$TMPDIR" && export TMPDIR
"$oilport" autoplay --scene sandbox --seconds 30 --progress --report "$work/r.json" \
    >"$work/out" 2>"$work/err" || code=$?
[ "$code" = 1 ] || fail "autoplay exited $code, wanted 1 (no take-off in the sandbox)"
[ -z "$(ls -A "$TMPDIR")" ] || fail "the temporary store was left behind: $(ls -A "$TMPDIR")"
grep -q '^built Sandbox/A at 0:0' "$work/out" || fail "no A in the summary: $(cat "$work/out")"
grep -q '^built Sandbox/C at ' "$work/out" || fail "no C in the summary: $(cat "$work/out")"
grep -q '^oilport: 30 s of play, .*, money 50, 3 constructions$' "$work/err" ||
    fail "no plain final progress line: $(cat "$work/err")"
grep -q $'\r' "$work/err" && fail "progress rewrote a line on a file"
python3 - "$work/r.json" <<'PY' || fail "the report is not what it should be"
import json, sys
report = json.load(open(sys.argv[1]))
assert report["result"] == "time-limit", report["result"]
assert [c["name"] for c in report["constructions"]] == ["Sandbox/A", "Sandbox/A/B", "Sandbox/C"], report
assert report["stall"] is None and report["takeOffSeconds"] is None
PY

root="$(cd "$(dirname "$0")/../.." && pwd)"

# The balance table over seeds: one report per seed, the stages' percentiles in the JSON.
OILPORT="$oilport" "$root/scripts/balance.sh" 3 --out "$work/balance" --scene sandbox --seconds 20 \
    >"$work/balance.out" || fail "balance.sh failed: $(cat "$work/balance.out")"
grep -q '^3 seeds: 3 time-limit$' "$work/balance.out" || fail "balance.sh said: $(cat "$work/balance.out")"
python3 - "$work/balance/balance.json" <<'PY' || fail "the balance table is not what it should be"
import json, sys
table = json.load(open(sys.argv[1]))
assert table["seeds"] == 3 and table["results"] == {"time-limit": 3}, table
stages = {row["name"]: row for row in table["stages"]}
assert stages["take-off"]["runs"] == 0 and stages["take-off"]["median"] is None, stages
a = stages["Sandbox/A"]
assert a["runs"] == 3 and a["p10"] <= a["median"] <= a["p90"] and 0 < a["median"] < 20, a
assert list(stages) == ["take-off", "Sandbox/A", "Sandbox/A/B", "Sandbox/C"], list(stages)
PY
code=0
"$root/scripts/balance.sh" 0 2>/dev/null || code=$?
[ "$code" = 2 ] || fail "balance.sh 0 exited $code, wanted 2"

finish "autoplay runs"
