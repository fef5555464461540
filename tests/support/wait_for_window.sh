# SPDX-License-Identifier: MIT
# Sourced by the tests that run a program on a virtual X display.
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
