#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs the program on a virtual X display: its 640x480 window must appear and stay until the program is
# asked to close (SIGTERM, SIGINT, SIGHUP and SIGQUIT all arrive as a request to close), and it must then
# exit with 0. Without any display it must fail with one line on stderr, also when no video driver was
# named (SDL's offscreen fallback is refused). Exit 77 (skipped) when Xvfb is missing.
set -u
. "$(dirname "$0")/../support/virtual_display.sh"
program=$1
mode=${2:-outer}
run_on_display() {
    local signal=$1
    "$program" &
    local pid=$!
    local window
    window=$(wait_for_window '^Mintory Deluxe')
    if [ -z "$window" ]; then
        echo "no window appeared"; kill -KILL "$pid"; return 1
    fi
    local geometry
    geometry=$(xwininfo -id "$window")
    if ! grep -q 'Width: 640' <<<"$geometry" || ! grep -q 'Height: 480' <<<"$geometry"; then
        echo "window is not 640x480:"; echo "$geometry"; kill -KILL "$pid"; return 1
    fi
    sleep 1
    if ! kill -0 "$pid" 2>/dev/null; then
        echo "the program ended before it was asked to"; return 1
    fi
    kill "-$signal" "$pid"
    wait "$pid"
    local code=$?
    echo "SIG$signal: exit $code"
    [ "$code" -eq 0 ]
}

if [ "$mode" = inner ]; then
    # Job control, so that the background program does not start with SIGINT ignored.
    set -m
    run_on_display TERM && run_on_display INT && run_on_display HUP && run_on_display QUIT
    exit
fi
require_program xvfb-run
unset LUMO_HEADLESS

# The user's folders of this run are its own.
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
export XDG_DATA_HOME=$home/data XDG_CACHE_HOME=$home/cache XDG_CONFIG_HOME=$home/config
# A desktop session always has a runtime folder; without one the display libraries add lines of their own.
mkdir -m 700 "$home/runtime"
export XDG_RUNTIME_DIR=$home/runtime

# No display at all: one clear line, exit code 1, with the driver named and without.
err=$home/stderr
for driver in x11 ""; do
    if [ -n "$driver" ]; then
        env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER="$driver" timeout 60 "$program" 2>"$err"
    else
        env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER timeout 60 "$program" 2>"$err"
    fi
    status=$?
    if [ "$status" -ne 1 ] || [ "$(wc -l <"$err")" -ne 1 ]; then
        echo "without a display (driver '$driver'): exit $status, stderr:"; cat "$err"; exit 1
    fi
    echo "without a display (driver '$driver'): exit $status: $(cat "$err")"
done

run_on_virtual_display 1024x768 "$0" "$program" inner
