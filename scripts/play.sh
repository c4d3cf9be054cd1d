#!/usr/bin/env bash
# Opens the game in a desktop window: installs what is missing (SDL2, Dear ImGui and the rest), builds the
# program with the release preset, then plays. Steer with WASD, the arrows or a drag on the lower half of
# the window; Escape leaves as a player would, with the store complete.
# Until the default scene holds a whole game, the window opens on the sandbox; --scene picks another.
# Usage: scripts/play.sh [oilport play options...]   (e.g. --scene default, --store /tmp/p.sqlite3)
# Progress goes to the user's store unless --store says otherwise. Relative paths are read from the folder
# the script was started in. Without a display, set SDL_VIDEODRIVER=offscreen (with --exit-after).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/setup.sh" release oilport oilport-window

defaults=()
scene_given=false
for arg in "$@"; do
  [ "$arg" = --scene ] || [[ "$arg" == --scene=* ]] && scene_given=true
done
$scene_given || defaults+=(--scene sandbox)
exec "$root/build/release/app/oilport" play "${defaults[@]}" "$@"
