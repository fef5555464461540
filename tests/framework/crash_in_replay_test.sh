#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# A recorded run (--record) and a replayed one (--replay) have the crash handling of an ordinary run: a crash
# in either leaves crash.txt in the player's data folder and the process ends with its signal. Headless; the
# sanitizers' own handling of the crash signal is off, as in the crash tests.
set -u
program=$1
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
export XDG_DATA_HOME=$home/data XDG_CACHE_HOME=$home/cache XDG_CONFIG_HOME=$home/config
export LUMO_HEADLESS=1
export ASAN_OPTIONS=handle_segv=0:handle_sigbus=0:handle_sigfpe=0:handle_sigill=0:handle_abort=0:detect_leaks=0
# An hour of the title screen: the replay is still playing when the signal comes.
printf 'mintory-replay 1\nmode Action\nskill 1\nseed 1\nend 3600000\n' >"$home/long.replay"
report=$home/data/mintory/crash.txt
failed=0
for run in "--replay $home/long.replay" "--record $home/recorded.replay"; do
    rm -f "$report"
    # shellcheck disable=SC2086
    "$program" $run >"$home/stdout" 2>"$home/stderr" &
    pid=$!
    sleep 2
    kill -SEGV "$pid"
    wait "$pid"
    code=$?
    # The reporter the handler started writes the report back with names; give it a moment.
    for _ in $(seq 1 100); do
        grep -q 'the report is in' "$home/stderr" && break
        sleep 0.1
    done
    if [ "$code" -ne $((128 + 11)) ] || ! head -n 1 "$report" 2>/dev/null | grep -q '^Exception: Access Violation'; then
        echo "mintory $run: exit $code, no crash report at $report; stderr:"; cat "$home/stderr"
        failed=1
    else
        echo "mintory $run: exit $code, $(head -n 1 "$report")"
    fi
done
exit $failed
