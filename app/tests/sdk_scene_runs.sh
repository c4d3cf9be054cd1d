#!/usr/bin/env bash
# Plays the sdk scene across runs on one store through the real program: sessions, the consent popup by
# date, and the pause it holds the game in.
# Usage: sdk_scene_runs.sh PATH_TO_OILPORT
source "$(dirname "$0")/run_kit.sh"
run() { "$oilport" run --scene sdk --quiet "$@"; }
cat >"$work/pad.json" <<'JSON'
{"steps": [{"at": 1.5, "place": [0, 0, 6]}, {"at": 4, "quit": true}]}
JSON
cat >"$work/no.json" <<'JSON'
{"steps": [{"at": 1.5, "click": "TarnCore/ConsentInitializer/PrePermissionPopup/Anim/NoButton"},
           {"at": 2, "quit": true}]}
JSON
cat >"$work/yes.json" <<'JSON'
{"steps": [{"at": 1.5, "click": "TarnCore/ConsentInitializer/PrePermissionPopup/Anim/YesButton"},
           {"at": 1.6, "place": [0, 0, 6]}, {"at": 4, "quit": true}]}
JSON
opened='Opening pre-permission popup'

# Sessions: 10 s count twice (at the pause and at the quit).
s="$work/sessions.sqlite3"
"$oilport" prefs --store "$s" set tarn-prepopup-accepted int 1
run --store "$s" --seconds 10 --log "$work/s1.log"
is "$s" tarn-sdk-session-count 1
is "$s" tarn-sdk-session-time 20
grep -q 'All modules are initialized. Module Count: 4' "$work/s1.log" || fail "the modules did not all finish"

# Consent across days on one store.
c="$work/consent.sqlite3"
run --store "$c" --script "$work/pad.json" --log "$work/c1.log"
grep -q "$opened" "$work/c1.log" || fail "the first run showed no popup"
is "$c" tarn-prepopup-show-count 1
is "$c" tarn-prepopup-show-date 2026-01-01T00:00:00
# Nothing paid while the popup held the game (the key is written once money goes in).
case "$(get "$c" Sdk_P_interactor_money)" in "" | 100) ;; *) fail "P was paid behind the popup" ;; esac
run --store "$c" --script "$work/pad.json" --log "$work/c2.log"
grep -q "$opened" "$work/c2.log" && fail "a popup on the same day"
is "$c" Sdk_P_interactor_money 0
run --store "$c" --seconds 2 --date 2026-02-01T09:00:00 --log "$work/c3.log"
grep -q "$opened" "$work/c3.log" && fail "a popup a month later on the same day"
run --store "$c" --script "$work/no.json" --date 2026-02-02T09:00:00 --log "$work/c4.log"
grep -q "$opened" "$work/c4.log" || fail "no second showing on another day"
is "$c" tarn-prepopup-show-count 2
is "$c" tarn-prepopup-accepted 0
run --store "$c" --seconds 2 --date 2026-02-03 --log "$work/c5.log"
grep -q "$opened" "$work/c5.log" && fail "a third showing"

# A yes on a fresh store: paid after the answer, never asked again.
y="$work/yes.sqlite3"
run --store "$y" --script "$work/yes.json" --log "$work/y1.log"
is "$y" tarn-prepopup-accepted 1
is "$y" Sdk_P_interactor_money 0
run --store "$y" --seconds 2 --date 2026-03-09 --log "$work/y2.log"
grep -q "$opened" "$work/y2.log" && fail "asked again after a yes"

# A corrupted date: the warning, and a second showing.
d="$work/date.sqlite3"
"$oilport" prefs --store "$d" set tarn-prepopup-show-date text "not a date"
"$oilport" prefs --store "$d" set tarn-prepopup-show-count int 1
run --store "$d" --seconds 2 --log "$work/d.log"
grep -q 'Saved date for the pre permission popup is corrupted.' "$work/d.log" || fail "no corrupted-date warning"
is "$d" tarn-prepopup-show-count 2

got=0
run --store "$work/bad.sqlite3" --date 2026-13-01 2>"$work/err" || got=$?
[ "$got" -eq 2 ] || fail "--date 2026-13-01 exited $got"
grep -q -- '--date' "$work/err" || fail "the usage error does not name --date"

# Modules set up wrongly: a missing dependency, a cycle and a second module with a key already taken each
# get their error line, the healthy module still finishes, and the run ends normally.
module() {  # path name key dependencies...
    local path="$1" name="$2" key="$3"
    shift 3
    local deps
    deps="$(IFS=,; echo "$*")"
    printf '{"path": "%s", "object": {"name": "%s", "components": [{"type": "ScriptedInitializer", "fields": {"moduleKey": %s, "dependencies": [%s], "finishDelay": 0}}]}}' \
        "$path" "$name" "$key" "$deps"
}
cat >"$work/bad-modules.json" <<JSON
{"version": 1, "templates": [
  $(module Initializers/A Remote 4),
  $(module Initializers/B Attribution 6 5),
  $(module Initializers/C Social 7 8),
  $(module Initializers/D Metrics 8 7),
  $(module Initializers/E RemoteAgain 4)],
 "objects": [{"name": "TarnCore", "components": [{"type": "TarnCore"}]}]}
JSON
"$oilport" check "$work/bad-modules.json" >/dev/null || fail "the bad-modules scene does not pass check"
got=0
"$oilport" run --scene "$work/bad-modules.json" --quiet --store "$work/modules.sqlite3" --seconds 1 \
    --log "$work/modules.log" || got=$?
[ "$got" -eq 0 ] || fail "the bad-modules run exited $got"
for line in \
    'both have the key RemoteConfigManager; RemoteAgain is dropped.' \
    'Module AttributionWrapper depends on CrashAnalyticsWrapper, which no module provides; it will not start.' \
    'Modules SocialWrapper, GameMetricsWrapper depend on each other in a cycle; they will not start.' \
    'Finalized initialization for RemoteConfigManager'; do
    grep -qF "$line" "$work/modules.log" || fail "no line '$line' in the bad-modules log"
done

finish "sdk scene runs"
