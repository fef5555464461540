#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# On a full disk the program starts, shows its window, stays and ends as asked (the OpenGL driver's
# shader cache in the cache folder once killed it with SIGBUS before any window), and a crash still
# leaves its report: in the temporary folder, named on stderr. The data, config and cache folders are on
# a small tmpfs filled to the last byte, mounted in a private mount namespace. Needs Xvfb and the right to
# mount (root, or a user namespace); exit 77 (skipped) without them.
set -u
. "$(dirname "$0")/../support/virtual_display.sh"
program=$1
helper=$2
mode=${3:-outer}

if [ "$mode" = inner ]; then
    disk=$4
    mount -t tmpfs -o size=1m tmpfs "$disk" 2>/dev/null || { echo "cannot mount a tmpfs"; exit 77; }
    mkdir -p "$disk/data" "$disk/config" "$disk/cache"
    dd if=/dev/zero of="$disk/fill" bs=4k 2>/dev/null
    export XDG_DATA_HOME=$disk/data XDG_CONFIG_HOME=$disk/config XDG_CACHE_HOME=$disk/cache
    failed=0

    # The program: its window comes and stays, and a SIGTERM ends it cleanly.
    xvfb-run -a -s "-screen 0 1024x768x24 -noreset" "$0" "$program" "$helper" window "$disk" || failed=1

    # A crash with the data folder full: the report goes to the temporary folder and stderr says where.
    temporary=$(mktemp -d)
    TMPDIR=$temporary LUMO_HEADLESS=1 \
        ASAN_OPTIONS=handle_segv=0:handle_sigbus=0:handle_sigfpe=0:handle_sigill=0:handle_abort=0:detect_leaks=0 \
        "$helper" segv "$disk/data/crash.txt" >"$temporary/output" 2>&1
    code=$?
    # The reporter the handler started says where the report is; it may still be on its way.
    for _ in $(seq 1 100); do
        grep -q 'the report is in' "$temporary/output" && break
        sleep 0.1
    done
    report=$(ls "$temporary"/crash-*.txt 2>/dev/null | head -n 1)
    if [ "$code" -ne $((128 + 11)) ] || [ -z "$report" ] || ! grep -q "the report is in $report" "$temporary/output"; then
        echo "crash on a full disk: exit $code, report '${report}'; output:"; cat "$temporary/output"; failed=1
    else
        echo "crash on a full disk: exit $code, $(grep 'the report is in' "$temporary/output")"
    fi
    rm -rf "$temporary"
    exit $failed
fi

if [ "$mode" = window ]; then
    disk=$4
    export SDL_AUDIODRIVER=dummy
    set -m
    "$program" 2>"$disk/../stderr" &
    pid=$!
    if [ -z "$(wait_for_window '^Mintory Deluxe')" ]; then
        wait "$pid"
        echo "no window on a full disk (exit $?); stderr:"; cat "$disk/../stderr"; exit 1
    fi
    sleep 3
    if ! kill -0 "$pid" 2>/dev/null; then
        wait "$pid"
        echo "the program ended on its own on a full disk (exit $?); stderr:"; cat "$disk/../stderr"; exit 1
    fi
    kill -TERM "$pid"
    wait "$pid"
    code=$?
    echo "full disk: the window came and stayed; SIGTERM: exit $code"
    [ "$code" -eq 0 ]
    exit
fi

command -v xvfb-run >/dev/null 2>&1 || { echo "xvfb-run is not installed"; exit 77; }
unset LUMO_HEADLESS
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
mkdir -m 700 "$home/runtime" "$home/disk"
export XDG_RUNTIME_DIR=$home/runtime
# A private mount namespace: the tmpfs goes when the test ends, whatever happens.
namespace=(-m)
[ "$(id -u)" -eq 0 ] || namespace=(-r -m)
unshare "${namespace[@]}" true 2>/dev/null || { echo "no private mount namespace"; exit 77; }
unshare "${namespace[@]}" "$0" "$program" "$helper" inner "$home/disk"
