#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# A crash on a virtual X display: the crashing program must end with its signal, the reporter's
# "Fatal Error!" window must appear, and its Exit button must close it. LUMO_CRASH_SCREENSHOT=FILE keeps
# a picture of the screen with the window on it. Exit 77 (skipped) when Xvfb is missing.
set -u
. "$(dirname "$0")/../support/virtual_display.sh"
program=$1
mode=${2:-outer}

if [ "$mode" = inner ]; then
    folder=$(mktemp -d)
    trap 'rm -rf "$folder"' EXIT
    "$program" segv "$folder/crash.txt"
    status=$?
    echo "the crashing program ended with $status"
    [ "$status" -eq $((128 + 11)) ] || { echo "expected 139 (SIGSEGV)"; exit 1; }
    window=$(wait_for_window '^Fatal Error!$')
    [ -n "$window" ] || { echo "no report window appeared"; exit 1; }
    geometry=$(xwininfo -id "$window")
    if ! grep -q 'Width: 400' <<<"$geometry" || ! grep -q 'Height: 300' <<<"$geometry"; then
        echo "the report window is not 400x300:"; echo "$geometry"; exit 1
    fi
    sleep 1
    if [ -n "${LUMO_CRASH_SCREENSHOT:-}" ]; then
        import -window root "$LUMO_CRASH_SCREENSHOT"
    fi
    grep -q 'CrashBySegv' "$folder/crash.txt" || { echo "the report names no crashing function:"; cat "$folder/crash.txt"; exit 1; }
    # The Exit button spans the window's width at y 268..291.
    xdotool mousemove --window "$window" 200 280 click 1
    for _ in $(seq 1 100); do
        xdotool search --name '^Fatal Error!$' >/dev/null 2>&1 || { echo "Exit closed the report window"; exit 0; }
        sleep 0.1
    done
    echo "the report window did not close on Exit"
    exit 1
fi
# The sanitizers must leave the crash to the program's own handler; X keeps allocations for the life of
# the process, which say nothing about us.
export ASAN_OPTIONS=handle_segv=0:handle_sigbus=0:handle_sigfpe=0:handle_sigill=0:handle_abort=0:detect_leaks=0
run_on_virtual_display 1024x768 "$0" "$program" inner
