#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs the build into a temporary prefix, moves the whole tree elsewhere (the program must find its
# content from its own location, not from the build or the prefix it was installed to), checks the
# layout a desktop expects, answers --version and --help, and runs the installed program on a virtual
# X display from an unrelated working folder: its window must appear, show the title screen and close
# cleanly when asked. The run is skipped (exit 77) only when Xvfb is missing.
set -u
. "$(dirname "$0")/../support/virtual_display.sh"
build=$1
app_id=$2
mode=${3:-outer}

if [ "$mode" = inner ]; then
    prefix=$4
    # The program's folder under the prefix: bin, or games as the Debian package has it.
    program_folder=${5:-bin}
    set -m
    cd /
    "$prefix/$program_folder/mintory" 2>"$prefix/stderr.txt" &
    pid=$!
    window=$(wait_for_window '^Mintory Deluxe')
    [ -n "$window" ] || { echo "no window appeared"; kill -KILL "$pid"; exit 1; }
    # The title screen fades in once the content is read (slowly in a sanitizer build on a busy machine).
    mean=0
    for _ in $(seq 1 60); do
        sleep 1
        kill -0 "$pid" 2>/dev/null || { echo "the installed program ended early:"; cat "$prefix/stderr.txt"; exit 1; }
        mean=$(import -window root png:- | convert png:- -format '%[fx:mean]' info:)
        awk -v m="$mean" 'BEGIN { exit !(m > 0.02) }' && break
    done
    echo "screen mean brightness: $mean"
    kill -TERM "$pid"
    wait "$pid"
    code=$?
    echo "exit $code"
    if grep -q 'FATAL' "$prefix/stderr.txt"; then cat "$prefix/stderr.txt"; exit 1; fi
    # A missing image would leave the screen black.
    awk -v m="$mean" 'BEGIN { exit !(m > 0.02) }' || { echo "the screen stayed black"; exit 1; }
    [ "$code" -eq 0 ]
    exit
fi

tmp=$(mktemp -d)
trap 'chmod -R u+w "$tmp" 2>/dev/null; rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

cmake --install "$build" --prefix "$tmp/installed" >/dev/null || fail "cmake --install"
mv "$tmp/installed" "$tmp/moved"
prefix=$tmp/moved

[ -x "$prefix/bin/mintory" ] || fail "bin/mintory"
for folder in images data sounds music; do
    [ -n "$(ls -A "$prefix/share/mintory/$folder" 2>/dev/null)" ] || fail "share/mintory/$folder is empty"
done
[ -z "$(find "$prefix/share/mintory" -name 'cached_*')" ] || fail "a decoded-sound cache file was installed"
[ -f "$prefix/share/applications/$app_id.desktop" ] || fail "launcher"
[ -f "$prefix/share/metainfo/$app_id.metainfo.xml" ] || fail "metainfo"
[ -f "$prefix/share/man/man6/mintory.6" ] || fail "man page"
for size in 16 22 24 32 48 64 128 256; do
    icon=$prefix/share/icons/hicolor/${size}x${size}/apps/$app_id.png
    [ -f "$icon" ] || fail "icon $size"
    [ "$(identify -format '%wx%h' "$icon")" = "${size}x${size}" ] || fail "icon $size has the wrong size"
done
echo "layout: ok"

version=$(cd / && "$prefix/bin/mintory" --version) || fail "--version"
grep -q '^Mintory Deluxe [0-9]' <<<"$version" || fail "--version printed: $version"
help=$(cd / && "$prefix/bin/mintory" --help) || fail "--help"
for key in F11 Esc Space Tab 'Game controller'; do
    grep -q "$key" <<<"$help" || fail "--help does not mention $key"
done
echo "$version"

export XDG_CONFIG_HOME=$tmp/config XDG_DATA_HOME=$tmp/data XDG_CACHE_HOME=$tmp/cache
run_on_virtual_display 1024x768 "$0" "$build" "$app_id" inner "$prefix"
