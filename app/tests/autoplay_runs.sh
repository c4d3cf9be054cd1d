#!/usr/bin/env bash
# The autopilot through the real program: it builds the sandbox by itself, its default store is a
# temporary one it leaves nothing of, and --progress writes plain lines when stderr is no terminal.
# Usage: autoplay_runs.sh PATH_TO_OILPORT
set -euo pipefail
oilport="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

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

[ "$failures" = 0 ] || exit 1
echo "autoplay runs: ok"
