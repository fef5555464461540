#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# A game recorded in the real window (on a virtual X display, clicked through the X server with xdotool, in
# real time) replays headless, and in the window, to the same end: the same run and the same saved game.
# Exit 77 (skipped) when Xvfb or xdotool is missing.
set -u
. "$(dirname "$0")/../support/virtual_display.sh"
program=$1
mode=${2:-outer}
if [ "$mode" = inner ]; then
    # Job control, so that the background program does not start with SIGINT ignored.
    set -m
    replay=$3
    recorded=$4
    windowed=$5
    "$program" --record "$replay" >"$recorded" 2>/dev/null &
    pid=$!
    window=$(wait_for_window '^Mintory Deluxe' 600)
    if [ -z "$window" ]; then
        echo "no window appeared"; kill -KILL "$pid"; exit 1
    fi
    eval "$(xdotool getwindowgeometry --shell "$window")"
    # A click at (x, y) of the 640x480 frame (the window shows it at its own size on this screen).
    click() {
        xdotool mousemove $((X + $1)) $((Y + $2))
        sleep 0.2
        xdotool click 1
        sleep "$3"
    }
    sleep 3
    click 308 451 2   # the title's play link
    click 407 448 2   # the selector's start (Action, skill 1: the fresh profile's choice)
    click 407 448 2
    click 423 23 2    # the help page's start link
    for spot in "220 365" "336 336" "481 307" "307 394" "250 300" "400 350" "300 250" "350 420"; do
        # shellcheck disable=SC2086
        click $spot 0.6
    done
    kill -TERM "$pid"
    wait "$pid" || exit 1
    # Played back in the window the loop lags and catches up in real time, and the pointer stays where it is.
    "$program" --replay "$replay" --window >"$windowed" 2>/dev/null
    exit
fi
require_program xvfb-run
require_program xdotool
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
run_on_virtual_display 800x600 "$0" "$program" inner "$work/game.replay" "$work/recorded" "$work/windowed" || exit 1
"$program" --replay "$work/game.replay" >"$work/replayed" || { echo "the replay failed"; cat "$work/replayed"; exit 1; }
echo "recorded:"; cat "$work/recorded"
echo "replayed:"; cat "$work/replayed"
echo "replayed in the window:"; cat "$work/windowed"
# The frame line differs by design: the window keeps no frame.
for run in replayed windowed; do
    if [ "$(head -n 2 "$work/recorded")" != "$(head -n 2 "$work/$run")" ]; then
        echo "the $run run ended otherwise than the recorded one"; exit 1
    fi
done
if ! sed -n 2p "$work/recorded" | grep -q '^save [0-9]* bytes'; then
    echo "the clicks did not reach a game: nothing was saved"; exit 1
fi
