#!/usr/bin/env bash
# Plays the game in the window, offscreen, through the real program: a script played in the window ends
# with the very store and events a headless run of it leaves, a picture is written when asked, and a
# machine with no display is told how to draw offscreen, with nothing touched.
# Usage: play_runs.sh PATH_TO_OILPORT ASSETS_FOLDER
source "$(dirname "$0")/run_kit.sh"
assets="$2"
tour="$assets/scripts/sandbox-tour.json"
# Under the leak checker, the software GL driver's own allocations, kept until it unloads at exit, would
# read as leaks with no stack to tell them from ours; the tests that open no window check ours.
export LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}detect_leaks=0"

# The same script headless and in the window: byte for byte the same store and events.
"$oilport" run --scene sandbox --store "$work/headless.sqlite3" --script "$tour" --events "$work/headless.events" \
    --quiet
SDL_VIDEODRIVER=offscreen "$oilport" play --scene sandbox --store "$work/window.sqlite3" --script "$tour" \
    --events "$work/window.events" --exit-after 15 >"$work/window.out"
cmp -s "$work/headless.sqlite3" "$work/window.sqlite3" || fail "the window's store differs from the headless one"
cmp -s "$work/headless.events" "$work/window.events" || fail "the window's events differ from the headless ones"
[ -s "$work/headless.events" ] || fail "the tour sent no events"
grep -q "built Sandbox_C" "$work/window.out" || fail "the window's run did not build C: $(cat "$work/window.out")"

# Under an X server too, where one can be had (the window keeps to the wall clock there: 2 s of play).
if command -v xvfb-run >/dev/null 2>&1; then
    "$oilport" run --scene sandbox --store "$work/headless2.sqlite3" --script "$tour" --seconds 2 --quiet
    env -u SDL_VIDEODRIVER xvfb-run -a -s "-screen 0 1280x720x24" "$oilport" play --scene sandbox \
        --store "$work/x11.sqlite3" --script "$tour" --exit-after 2 >/dev/null
    cmp -s "$work/headless2.sqlite3" "$work/x11.sqlite3" || fail "the store under Xvfb differs from the headless one"
else
    echo "play runs: no xvfb-run here, the X server case is left out"
fi

# A picture on request, a PNG of the window's size.
SDL_VIDEODRIVER=offscreen "$oilport" play --scene sandbox --store "$work/shot.sqlite3" --width 320 --height 200 \
    --screenshot-at 0.5 --screenshot "$work/shot.png" --exit-after 1 >/dev/null
if [ "$(head -c 8 "$work/shot.png" | od -An -tx1 | tr -d ' \n')" != "89504e470d0a1a0a" ]; then
    fail "--screenshot wrote no PNG"
elif [ "$(od -An -tu1 -j16 -N8 "$work/shot.png" | tr -s ' ')" != " 0 0 1 64 0 0 0 200" ]; then
    fail "the picture is not 320 x 200"
fi
# The picture never lands on the store.
code=0
SDL_VIDEODRIVER=offscreen "$oilport" play --scene sandbox --store "$work/shot.sqlite3" --screenshot-at 0.5 \
    --screenshot "$work/shot.sqlite3" --exit-after 1 >/dev/null 2>"$work/over.err" || code=$?
[ "$code" = 2 ] || fail "a picture over the store exited $code, wanted 2"

# No display: exit 3, naming the way out, and no store made.
code=0
env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER "$oilport" play --scene sandbox \
    --store "$work/none.sqlite3" --exit-after 1 >/dev/null 2>"$work/none.err" || code=$?
[ "$code" = 3 ] || fail "no display exited $code, wanted 3"
grep -q "SDL_VIDEODRIVER=offscreen" "$work/none.err" || fail "no display said: $(cat "$work/none.err")"
[ ! -e "$work/none.sqlite3" ] || fail "no display still made a store"

finish "play runs"
