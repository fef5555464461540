#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# A window manager frames the window with a title bar: started again, the program must come back at the
# place it left, not lower by the frame on every start. Exit 77 (skipped) without Xvfb or openbox.
set -u
. "$(dirname "$0")/../support/virtual_display.sh"
program=$1
mode=${2:-outer}

# Starts the program, waits for its window, prints the window's position on the screen, closes it.
place_of_one_run() {
    "$program" >/dev/null 2>&1 &
    local pid=$!
    local window
    window=$(wait_for_window '^Mintory Deluxe')
    [ -n "$window" ] || { echo "no window appeared" >&2; kill -KILL "$pid"; return 1; }
    # The frame and the check of the place come within the program's first seconds.
    sleep 3
    xwininfo -id "$window" | awk '/Absolute upper-left X/ {x = $4} /Absolute upper-left Y/ {y = $4} END {print x "," y}'
    kill -TERM "$pid"
    wait "$pid"
}

if [ "$mode" = inner ]; then
    openbox >/dev/null 2>&1 &
    sleep 1
    first=$(place_of_one_run) || exit 1
    second=$(place_of_one_run) || exit 1
    third=$(place_of_one_run) || exit 1
    echo "window at $first, then $second, then $third"
    [ "$second" = "$first" ] && [ "$third" = "$first" ] || { echo "the window moved between starts"; exit 1; }
    exit 0
fi
require_program xvfb-run
require_program openbox
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
export XDG_DATA_HOME=$home/data XDG_CACHE_HOME=$home/cache XDG_CONFIG_HOME=$home/config HOME=$home
run_on_virtual_display 1600x1200 "$0" "$program" inner
