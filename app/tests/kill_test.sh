#!/usr/bin/env bash
# Kills a paying run of the real `oilport` binary at pseudo-random moments, then checks after each kill
# that the store is whole (the program's own read-only check reads every page and row), that no finished
# construction was lost, and that the game launches on it again.
# Usage: kill_test.sh PATH_TO_OILPORT
set -euo pipefail
# How many kills one test run makes; CI runs exactly this many.
readonly KILLS=100
oilport="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
store="$work/prefs.sqlite3"
# The sandbox tour without its quit: the player walks, builds and pays until killed.
cat >"$work/pay.json" <<'JSON'
{ "steps": [
  {"at": 0.5, "joystick": [0, 1]}, {"at": 2.6, "joystick": [0, 0]},
  {"at": 5, "place": [0, 0, -6]}, {"at": 8, "place": [-6, 0, 6]},
  {"at": 12, "key": "X"}, {"at": 12.5, "place": [6, 0, -6]}
]}
JSON
RANDOM=1  # the same moments on every machine, so a failure can be replayed
built=0
for ((kill = 1; kill <= KILLS; ++kill)); do
    # Somewhere in the first half second of a run that would play for hours.
    delay="0.$(printf '%03d' $((RANDOM % 500 + 1)))"
    got=0
    timeout --foreground --signal=KILL "$delay" "$oilport" run --scene sandbox --store "$store" --script "$work/pay.json" \
        --seconds 100000 --quiet --log "$work/run.log" 2>"$work/err" || got=$?
    if [ "$got" -ne 137 ] && [ "$got" -ne 0 ]; then
        echo "FAIL: kill $kill: the run exited $got before it was killed" >&2
        cat "$work/err" >&2
        exit 1
    fi
    if ! "$oilport" prefs --store "$store" list >"$work/list" 2>"$work/err"; then
        echo "FAIL: kill $kill (after ${delay} s): the store is not whole" >&2
        cat "$work/err" >&2
        exit 1
    fi
    now="$(awk -F'\t' '$1 == "total-construction-count" { print $3 }' "$work/list")"
    now="${now:-0}"
    if [ "$now" -lt "$built" ]; then
        echo "FAIL: kill $kill: $built constructions were finished, the store now says $now" >&2
        exit 1
    fi
    built="$now"
    if ! "$oilport" run --scene sandbox --store "$store" --seconds 0.5 --quiet 2>"$work/err"; then
        echo "FAIL: kill $kill: the game does not launch on the store again" >&2
        cat "$work/err" >&2
        exit 1
    fi
done
echo "kill test passed: $KILLS kills, $built constructions kept"
