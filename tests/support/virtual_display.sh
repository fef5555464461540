# SPDX-License-Identifier: MIT
# Sourced by the tests that run a program on a virtual X display. Such a test runs itself again on the display:
#     run_on_virtual_display 1024x768 "$0" "$program" inner
# and its inner part finds the program's window with wait_for_window.

# run_on_virtual_display WIDTHxHEIGHT COMMAND [ARGS...]: runs the command on a new virtual X display of that size,
# with a runtime folder of its own (a desktop session always has one; without it the display libraries add lines
# of their own), no sound card, and the real window back end; its exit status. Ends the test as skipped (77)
# when Xvfb is missing.
run_on_virtual_display() {
    local screen=$1
    shift
    require_program xvfb-run
    unset LUMO_HEADLESS
    export SDL_AUDIODRIVER=dummy
    local runtime
    runtime=$(mktemp -d) || return 1
    # -noreset: without it the server restarts when its last program ends, and one started just then finds no
    # display.
    XDG_RUNTIME_DIR=$runtime xvfb-run -a -s "-screen 0 ${screen}x24 -noreset" "$@"
    local status=$?
    rm -rf "$runtime"
    return "$status"
}

# require_program NAME: ends the test as skipped (77) when NAME is not installed.
require_program() {
    command -v "$1" >/dev/null 2>&1 || {
        echo "$1 is not installed"
        exit 77
    }
}

# wait_for_window PATTERN [TENTHS]: prints the id of the first window whose name matches PATTERN, waiting
# up to TENTHS tenths of a second (300 unless given); fails when none appeared.
wait_for_window() {
    local pattern=$1
    local tries=${2:-300}
    local window
    for _ in $(seq 1 "$tries"); do
        window=$(xdotool search --name "$pattern" 2>/dev/null | head -n 1)
        if [ -n "$window" ]; then
            echo "$window"
            return 0
        fi
        sleep 0.1
    done
    return 1
}
