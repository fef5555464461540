#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# What the game costs a player's machine: the optimised program in a real window on a virtual X display
# (Xvfb: no GPU, so GL is Mesa's software rasteriser, as on many VMs and remote desktops), from a fresh
# profile, each scene reached by clicks and keys through the X server. For each scene and window size it
# prints the process's CPU over a fixed time in % of one core (all threads, and the main thread alone,
# from utime + stime in /proc), the frames the window presented per second (the program reports its count
# on SIGUSR2), how often the main thread woke (its voluntary context switches: each sleep that ended) and the
# resident memory (VmRSS).
# Usage: bench/window_cost.sh PROGRAM [SECONDS per scene, 10 unless given] [SIZES, "640x480 1280x960"]
# Needs Xvfb and xdotool. The machine's other load counts too: compare runs made back to back.
set -euo pipefail
program=$(realpath "${1:?usage: window_cost.sh PROGRAM [SECONDS] [SIZES]}")
seconds=${2:-10}
sizes=${3:-640x480 1280x960}
for tool in Xvfb xdotool; do
    command -v "$tool" >/dev/null || { echo "window_cost: $tool is not installed" >&2; exit 77; }
done
. "$(dirname "$0")/../tests/support/virtual_display.sh"

ticks=$(getconf CLK_TCK)
work=$(mktemp -d)
server=""
game=""
cleanup() {
    [ -n "$game" ] && kill -KILL "$game" 2>/dev/null
    [ -n "$server" ] && kill "$server" 2>/dev/null
    wait 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

# utime + stime of a /proc stat file, in clock ticks (the name in parentheses may hold spaces).
cpu_ticks() { sed 's/.*) //' "$1" | awk '{ print $12 + $13 }'; }
# How many times the main thread has gone to sleep and woken up.
wakeups() { awk '/^voluntary_ctxt_switches/ { print $2 }' "/proc/$game/task/$game/status"; }
# The program's count of presented frames, asked for by SIGUSR2 and read from its stderr.
presented() {
    local before
    before=$(grep -c '^presented frames' "$work/stderr" || true)
    kill -USR2 "$game"
    for _ in $(seq 1 50); do
        [ "$(grep -c '^presented frames' "$work/stderr" || true)" -gt "$before" ] && break
        sleep 0.02
    done
    grep '^presented frames' "$work/stderr" | tail -n 1 | awk '{ print $3 }'
}
# measure SCENE [busy]: the figures of the next $seconds seconds as one table row; with "busy", a group of
# coins is clicked every 300 ms meanwhile (most clicks collect one).
measure() {
    local scene=$1 frames0 frames1 all0 all1 main0 main1 woke0 woke1 start end rss clicker=""
    sleep 2 # the scene settles (transitions, a dialog sliding in)
    if [ "${2:-}" = busy ]; then
        (
            while :; do
                for spot in "290 410" "360 380" "440 410" "520 380" "600 410" "330 350" "480 350" "560 320"; do
                    # shellcheck disable=SC2086
                    click $spot 0.3
                done
            done
        ) &
        clicker=$!
    fi
    frames0=$(presented)
    all0=$(cpu_ticks "/proc/$game/stat")
    main0=$(cpu_ticks "/proc/$game/task/$game/stat")
    woke0=$(wakeups)
    start=$(date +%s.%N)
    sleep "$seconds"
    all1=$(cpu_ticks "/proc/$game/stat")
    main1=$(cpu_ticks "/proc/$game/task/$game/stat")
    woke1=$(wakeups)
    end=$(date +%s.%N)
    frames1=$(presented)
    rss=$(awk '/^VmRSS/ { print $2 }' "/proc/$game/status")
    if [ -n "$clicker" ]; then
        kill "$clicker"
        wait "$clicker" 2>/dev/null || true
    fi
    awk -v scene="$scene" -v size="$size" -v a="$((all1 - all0))" -v m="$((main1 - main0))" -v t="$ticks" \
        -v f="$((frames1 - frames0))" -v w="$((woke1 - woke0))" -v s="$start" -v e="$end" -v rss="$rss" 'BEGIN {
            d = e - s
            printf "| %-22s | %-8s | %6.1f | %6.1f | %6.1f | %7.0f | %6.0f |\n", scene, size, 100 * a / t / d,
                100 * m / t / d, f / d, w / d, rss / 1024 }'
}
# A click at game pixel (x, y): the fresh profile's window shows the frame at a whole scale, no bars.
click() {
    xdotool mousemove --window "$window" $(($1 * scale)) $(($2 * scale)) click 1
    sleep "${3:-0.5}"
}
key() {
    xdotool key --clearmodifiers "$1"
    sleep "${2:-0.5}"
}
# From the selector: a mode's card (x, y), START, and the help page's start link.
start_game() {
    click "$1" "$2" 1
    click 407 448 2
    click 405 425 3
}

echo "| scene                  | window   | CPU %  | main % | fps    | wakes/s | RSS MB |"
echo "|------------------------|----------|-------:|-------:|-------:|--------:|-------:|"
for size in $sizes; do
    width=${size%x*}
    height=${size#*x}
    # A screen a little larger than the window: the fresh profile takes the largest whole multiple of the
    # frame that fits the desktop (room kept for a title bar).
    exec 3>"$work/display"
    Xvfb -displayfd 3 -screen 0 "$((width + 160))x$((height + 90))x24" -nolisten tcp -noreset 2>/dev/null &
    server=$!
    exec 3>&-
    for _ in $(seq 1 100); do [ -s "$work/display" ] && break; sleep 0.1; done
    export DISPLAY=":$(cat "$work/display")"
    profile="$work/profile-$size"
    mkdir -p -m 700 "$profile/home" "$profile/runtime"
    HOME="$profile/home" XDG_CONFIG_HOME="$profile/config" XDG_DATA_HOME="$profile/data" \
        XDG_CACHE_HOME="$profile/cache" XDG_RUNTIME_DIR="$profile/runtime" SDL_AUDIODRIVER=dummy \
        "$program" >/dev/null 2>"$work/stderr" &
    game=$!
    window=$(wait_for_window '^Mintory Deluxe' 600) || { echo "window_cost: no window appeared" >&2; exit 1; }
    eval "$(xdotool getwindowgeometry --shell "$window" | grep -E '^(WIDTH|HEIGHT)=')"
    scale=$((WIDTH / 640))
    sleep 8 # loading, then the first run's question about updates
    measure "title, question up"
    click 390 239 2 # NO
    measure "title"
    click 308 451 2 # the play link
    measure "game selector"
    click 407 448 2 # START: Action, skill 1 (the fresh profile's choice)
    measure "help page"
    click 405 425 3 # the help page's start link
    measure "Action board, alone"
    # Left alone, the rising rows reach the top after about 70 s.
    sleep 75
    measure "game-over table"
    click 83 140 2 # NEW GAME: the selector
    start_game 563 191
    measure "Puzzle board, alone"
    click 85 203 2 # OPTIONS
    measure "options over Puzzle"
    key Escape 1
    click 83 140 1 # NEW GAME, and YES to end the current one
    click 309 186 2
    start_game 253 191
    measure "busy play (Action)" busy
    kill -TERM "$game"
    wait "$game" || true
    game=""
    kill "$server"
    wait "$server" 2>/dev/null || true
    server=""
done
