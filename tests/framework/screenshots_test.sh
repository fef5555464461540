#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The metainfo's screenshots are the ones the build made: every image it names is a file of the build's
# screenshots folder at the size the metainfo gives (twice the game's 640 × 480), four of them, and a
# second run of the screenshot program, strict this time, makes the same bytes from frames that are all
# their scenes' golden frames.
set -u
program=$1
game_dir=$2
goldens=$3
shots=$4
metainfo=$5
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

images=$(grep -o '<image type="source" width="[0-9]*" height="[0-9]*">[^<]*</image>' "$metainfo")
[ "$(grep -c . <<<"$images")" -eq 4 ] || fail "the metainfo names $(grep -c . <<<"$images") screenshots, not 4"
while read -r line; do
    size=$(sed 's/.*width="\([0-9]*\)" height="\([0-9]*\)".*/\1x\2/' <<<"$line")
    file=$(sed 's|.*/\([^/<]*\)</image>|\1|' <<<"$line")
    [ "$size" = 1280x960 ] || fail "$file is named at $size"
    [ -f "$shots/$file" ] || fail "$file was not made by the build"
    [ "$(identify -format '%wx%h' "$shots/$file")" = "$size" ] || fail "$file is not $size"
    echo "$file: $size"
done <<<"$images"

LSAN_OPTIONS=suppressions=$(dirname "$0")/../lsan.supp "$program" "$game_dir" "$goldens" "$tmp" --strict ||
    fail "the screenshots are not all golden frames"
for file in "$tmp"/*.png; do
    cmp -s "$file" "$shots/$(basename "$file")" || fail "$(basename "$file") differs from the build's"
done
echo "all golden, the same as the build's"
