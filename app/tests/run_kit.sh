# Sourced by the tests that drive the real program: `oilport` from the first argument, a scratch folder
# removed at exit, failures counted rather than stopping at the first, and store reads by key.
# A test ends with `finish NAME`.
set -euo pipefail
oilport="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}
# get STORE KEY: the stored value, or nothing when the key is missing.
get() { "$oilport" prefs --store "$1" get "$2" 2>/dev/null || true; }
# is STORE KEY VALUE: the stored value is VALUE.
is() { [ "$(get "$1" "$2")" = "$3" ] || fail "$2 in $1 is '$(get "$1" "$2")', wanted '$3'"; }
finish() {
    if [ "$failures" -ne 0 ]; then
        echo "$failures $1 check(s) failed" >&2
        exit 1
    fi
    echo "$1: ok"
}
