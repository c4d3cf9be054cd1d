#!/usr/bin/env bash
# Fails when the site table committed in a scene's document differs from what `oilport scene-table` makes of
# the scene file, so that the document cannot drift from the data.
# Usage: check_scene_table.sh PATH_TO_OILPORT SCENE DOC [--write]
# The table sits between the lines "<!-- site table: begin -->" and "<!-- site table: end -->"; --write
# replaces it in DOC with the tool's output instead of comparing.
set -euo pipefail
oilport="$1"
scene="$2"
doc="$3"
write="${4:-}"
begin='<!-- site table: begin -->'
end='<!-- site table: end -->'
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

if [ "$(grep -cxF "$begin" "$doc")" != 1 ] || [ "$(grep -cxF "$end" "$doc")" != 1 ]; then
    echo "FAIL: $doc needs exactly one line '$begin' and one line '$end'" >&2
    exit 1
fi
"$oilport" scene-table "$scene" >"$work/generated.md"
awk -v b="$begin" -v e="$end" '$0 == e { inside = 0 } inside { print } $0 == b { inside = 1 }' "$doc" \
    >"$work/committed.md"

if [ "$write" = "--write" ]; then
    awk -v b="$begin" -v e="$end" -v table="$work/generated.md" '
        $0 == b { print; while ((getline line < table) > 0) print line; skipping = 1; next }
        $0 == e { skipping = 0 }
        !skipping { print }' "$doc" >"$work/new.md"
    cat "$work/new.md" >"$doc"
    exit 0
fi
if ! diff -u "$work/committed.md" "$work/generated.md"; then
    echo "FAIL: the site table in $doc is not what 'oilport scene-table $scene' prints;" \
        "run scripts/check_scene_table.sh OILPORT $scene $doc --write" >&2
    exit 1
fi
