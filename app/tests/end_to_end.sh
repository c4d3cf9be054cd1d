#!/usr/bin/env bash
# Runs the real `oilport` binary the way outside scripts do and checks exit codes and outputs.
# Usage: end_to_end.sh PATH_TO_OILPORT
source "$(dirname "$0")/run_kit.sh"
# expect CODE COMMAND...: runs the command, keeping stdout in $work/out and stderr in $work/err.
expect() {
    local want="$1"
    shift
    local got=0
    "$@" >"$work/out" 2>"$work/err" || got=$?
    if [ "$got" -ne "$want" ]; then
        fail "exit $got, wanted $want: $*"
        cat "$work/err" >&2
    fi
}
same() { cmp -s "$1" "$2" || fail "$1 and $2 differ"; }
contains() { grep -Eq "$2" "$1" || fail "$1 lacks '$2'"; }

expect 0 "$oilport" --version
contains "$work/out" '^oilport [0-9]+\.[0-9]+\.[0-9]+$'
expect 0 "$oilport" --help
expect 2 "$oilport"
expect 2 "$oilport" run --fps
[ "$(cat "$work/err")" = "$(printf 'oilport: --fps needs a value\nsee oilport --help')" ] ||
    fail "a usage error printed '$(cat "$work/err")'"
expect 2 "$oilport" run --seed 1 --seed 2
expect 2 "$oilport" prefs --store "$work/p.sqlite3" set money int 12.5
expect 1 "$oilport" prefs --store "$work/p.sqlite3" get money

cat >"$work/script.json" <<'JSON'
{ "steps": [
  {"at": 0.0, "joystick": [0, 1]}, {"at": 0.5, "joystick": [0, 0]}, {"at": 0.6, "key": "Space"},
  {"at": 0.7, "focus": false}, {"at": 0.8, "focus": true},
  {"at": 0.9, "pause": true}, {"at": 1.0, "pause": false},
  {"at": 1.1, "place": [-18.3, 0, -87.1]}, {"at": 1.2, "click": "Canvas/Popup/BuyButton"},
  {"at": 1.3, "rewarded": "watched"}, {"at": 1.5, "quit": true}
]}
JSON
for run in a b; do
    expect 0 "$oilport" run --store "$work/$run.sqlite3" --script "$work/script.json" --seed 42 \
        --events "$work/$run.events" --log "$work/$run.log" --report "$work/$run.report" --quiet
    expect 0 "$oilport" prefs --store "$work/$run.sqlite3" list
    cp "$work/out" "$work/$run.list"
done
same "$work/a.events" "$work/b.events"
same "$work/a.list" "$work/b.list"
same "$work/a.log" "$work/b.log"
# The quit step at 1.5 s ends the run after the frame that reaches it.
contains "$work/a.report" '"frames": 90,'

expect 0 "$oilport" run --store "$work/c.sqlite3" --seconds 2
contains "$work/out" '120 frames, 2 s of play'

expect 0 "$oilport" prefs --store "$work/p.sqlite3" set money int 1250
expect 0 "$oilport" prefs --store "$work/p.sqlite3" get money
[ "$(cat "$work/out")" = "1250" ] || fail "prefs get money printed '$(cat "$work/out")'"

echo '{"steps": [{"at": 1, "jump": true}]}' >"$work/bad.json"
expect 3 "$oilport" check "$work/script.json" "$work/bad.json"
contains "$work/out" 'bad.json: /steps/0/jump: unknown field'
contains "$work/out" 'script.json: ok$'

# A pad that is not permanent: shown by check and passed, refused under --strict.
echo '{"objects": [{"name": "Site", "components": [{"type": "Constructor"}], "children": [{"name": "Pad",
  "components": [{"type": "MoneyInteractor", "fields": {"isPermanent": false}}]}]}]}' >"$work/pad.json"
expect 0 "$oilport" check "$work/pad.json"
contains "$work/out" "pad.json: /objects/0/children/0/components/0/fields/isPermanent: warning: MoneyInteractor needs 'isPermanent' true"
contains "$work/out" 'pad.json: ok \(1 warning\)$'
expect 3 "$oilport" check --strict "$work/pad.json"
contains "$work/err" '1 problem in 1 of 1 file'

head -c 4096 /dev/zero | tr '\0' 'x' >"$work/corrupt.sqlite3"
cp "$work/corrupt.sqlite3" "$work/corrupt.copy"
expect 3 "$oilport" run --store "$work/corrupt.sqlite3" --seconds 1
expect 3 "$oilport" prefs --store "$work/corrupt.sqlite3" list
same "$work/corrupt.sqlite3" "$work/corrupt.copy"

# Permissions, as a user without the power to ignore them: as root, through an unprivileged user.
as_user=()
if [ "$(id -u)" -eq 0 ]; then
    command -v setpriv >/dev/null 2>&1 && as_user=(setpriv --reuid=65534 --regid=65534 --clear-groups)
fi
if [ "$(id -u)" -ne 0 ] || [ "${#as_user[@]}" -gt 0 ]; then
    shared="$work/shared"
    mkdir -p "$shared/locked" "$shared/readonly"
    chmod 755 "$work" "$shared"
    expect 0 "$oilport" prefs --store "$shared/locked/s.sqlite3" set money int 1000
    expect 0 "$oilport" prefs --store "$shared/readonly/s.sqlite3" set money int 1000
    [ "$(id -u)" -eq 0 ] && chown -R 65534:65534 "$shared"
    chmod 600 "$shared/locked"
    chmod 555 "$shared/readonly"
    chmod 444 "$shared/readonly/s.sqlite3"
    cp "$shared/readonly/s.sqlite3" "$work/readonly.copy"
    # A folder that cannot be searched hides the store; it is not "no store".
    for action in list "get money" "delete money"; do
        # shellcheck disable=SC2086
        expect 3 "${as_user[@]}" "$oilport" prefs --store "$shared/locked/s.sqlite3" $action
        contains "$work/err" 'cannot be reached \(Permission denied\)'
    done
    # A store the user may read but not write: reads work and write nothing, a run says why it cannot.
    expect 0 "${as_user[@]}" "$oilport" prefs --store "$shared/readonly/s.sqlite3" get money
    [ "$(cat "$work/out")" = "1000" ] || fail "a read-only store read '$(cat "$work/out")'"
    expect 0 "${as_user[@]}" "$oilport" prefs --store "$shared/readonly/s.sqlite3" list --json
    expect 3 "${as_user[@]}" "$oilport" run --store "$shared/readonly/s.sqlite3" --seconds 1
    contains "$work/err" 'cannot be written \(read-only'
    expect 3 "${as_user[@]}" "$oilport" prefs --store "$shared/readonly/s.sqlite3" set money int 5
    same "$shared/readonly/s.sqlite3" "$work/readonly.copy"
    [ "$(ls "$shared/readonly")" = "s.sqlite3" ] || fail "reading a read-only store left $(ls "$shared/readonly")"
    chmod -R u+rwx "$shared"
fi

# A full disk, where this user may mount a small one in a private mount namespace.
if [ "$(id -u)" -eq 0 ] && unshare -m true 2>/dev/null; then
    disk="$work/disk"
    mkdir -p "$disk"
    cat >"$work/full_disk.sh" <<'SH'
set -u
oilport="$1" disk="$2" work="$3"
mount -t tmpfs -o size=256k tmpfs "$disk" || exit 99
"$oilport" prefs --store "$disk/s.sqlite3" set money int 1000 || exit 98
dd if=/dev/zero of="$disk/fill" bs=4k 2>/dev/null
"$oilport" prefs --store "$disk/s.sqlite3" set money int 5 2>"$work/set.err"
echo "set $?" >"$work/full.out"
"$oilport" prefs --store "$disk/s.sqlite3" get money >>"$work/full.out"
"$oilport" run --scene sandbox --store "$disk/s.sqlite3" --script "$work/tour.json" --seconds 200 \
    --report "$work/full.report" >"$work/run.out" 2>"$work/run.err"
echo "run $?" >>"$work/full.out"
"$oilport" prefs --store "$disk/s.sqlite3" get money >>"$work/full.out"
SH
    cp "$(dirname "$0")/../../assets/scripts/sandbox-tour.json" "$work/tour.json"
    if unshare -m bash "$work/full_disk.sh" "$oilport" "$disk" "$work"; then
        [ "$(cat "$work/full.out")" = "$(printf 'set 3\n1000\nrun 3\n1000')" ] ||
            fail "on a full disk: $(tr '\n' ' ' <"$work/full.out")"
        contains "$work/set.err" 'the change could not be saved \(database or disk is full\)'
        contains "$work/run.out" '^money 1000,'
        contains "$work/run.out" 'later progress .* was not saved'
        contains "$work/full.report" '"money": 1000,'
        [ "$(grep -c '\[STORE\]' "$work/run.err")" -le 5 ] ||
            fail "a full disk logged $(grep -c '\[STORE\]' "$work/run.err") store errors in 200 s of play"
    fi
fi

finish "end-to-end checks"
