#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The fatal-error message box gives way to a quit signal: with an image missing the program shows
# "Failed to load ..." in a box captioned FATAL ERROR and waits for OK; a SIGTERM (a logout) must end it,
# and the program with exit code 1, within a few seconds. Runs on a virtual X display; exit 77 (skipped)
# when Xvfb is missing.
set -u
program=$1
mode=${2:-outer}

# Whether a top-level window named "FATAL ERROR" is there (the box names itself only in the form xwininfo
# reads, not in the one xdotool searches).
box_shown() {
    xwininfo -root -tree 2>/dev/null | grep -q '"FATAL ERROR"'
}

# Ends the program and the processes it started (the box is one on X11), so that none holds the output open.
end_program() {
    kill -KILL "$pid" $(cat /proc/"$pid"/task/*/children 2>/dev/null) 2>/dev/null
    wait "$pid"
}

if [ "$mode" = inner ]; then
    set -m
    export SDL_AUDIODRIVER=dummy
    folder=$3
    "$folder/mintory" 2>"$folder/stderr" &
    pid=$!
    for _ in $(seq 1 300); do
        box_shown && break
        sleep 0.1
    done
    if ! box_shown; then
        echo "no FATAL ERROR box appeared; stderr:"; cat "$folder/stderr"; end_program; exit 1
    fi
    kill -TERM "$pid"
    for _ in $(seq 1 50); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    if kill -0 "$pid" 2>/dev/null; then
        echo "the box still waits 5 s after SIGTERM"; end_program; exit 1
    fi
    wait "$pid"
    code=$?
    echo "SIGTERM during the box: exit $code; stderr:"; cat "$folder/stderr"
    sleep 0.5
    if box_shown; then
        echo "the box stayed on the screen"; exit 1
    fi
    [ "$code" -eq 1 ]
    exit
fi
command -v xvfb-run >/dev/null 2>&1 || { echo "xvfb-run is not installed"; exit 77; }
unset LUMO_HEADLESS

home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
export XDG_DATA_HOME=$home/data XDG_CACHE_HOME=$home/cache XDG_CONFIG_HOME=$home/config
mkdir -m 700 "$home/runtime"
export XDG_RUNTIME_DIR=$home/runtime

# The program finds its content beside itself: a copy of it, with every content folder but one image.
content=$(dirname "$program")
folder=$home/game
mkdir -p "$folder/images"
cp "$program" "$folder/mintory"
for name in data sounds music; do
    ln -s "$content/$name" "$folder/$name"
done
for file in "$content"/images/*; do
    case "$(basename "$file")" in
        titleback.* | _titleback.*) ;;
        *) ln -s "$file" "$folder/images/" ;;
    esac
done

xvfb-run -a -s "-screen 0 1024x768x24 -noreset" "$0" "$program" inner "$folder"
