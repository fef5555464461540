#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Packages this build with scripts/package.sh (the same script the release package is made with, here
# on the folder the tests were built in, so no second build is needed), checks the control fields and
# the file list, unpacks the package with dpkg-deb -x and runs the unpacked program on a virtual X
# display to its title screen. Skipped (exit 77) when the Debian package tools or Xvfb are missing.
set -u
build=$1
app_id=$2
source_dir=$(cd "$(dirname "$0")/../.." && pwd)

for tool in dpkg-deb dpkg-shlibdeps; do
    command -v "$tool" >/dev/null 2>&1 || { echo "$tool is not installed"; exit 77; }
done
tmp=$(mktemp -d)
trap 'chmod -R u+w "$tmp" 2>/dev/null; rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

deb=$("$source_dir/scripts/package.sh" "$build" "$tmp") || fail "package.sh"
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
[ "$(basename "$deb")" = "mintory_${version}_$(dpkg --print-architecture).deb" ] || fail "named $(basename "$deb")"

field() { dpkg-deb --field "$deb" "$1"; }
[ "$(field Package)" = mintory ] || fail "Package: $(field Package)"
[ "$(field Version)" = "$version" ] || fail "Version: $(field Version)"
[ "$(field Section)" = games ] || fail "Section: $(field Section)"
for library in libsdl2 libfreetype libfontconfig libopenmpt libvorbisfile libmpg123 libcurl libc6; do
    grep -q "$library" <<<"$(field Depends)" || fail "Depends lacks $library: $(field Depends)"
done
[ -n "$(field Homepage)" ] && [ -n "$(field Description)" ] && [ -n "$(field Installed-Size)" ] ||
    fail "a control field is empty"
echo "control: ok"

contents=$tmp/contents.txt
dpkg-deb --contents "$deb" >"$contents" || fail "dpkg-deb --contents"
# Every entry belongs to root; programs and folders are 0755, everything else 0644.
awk '$2 != "root/root" { print; bad = 1 } END { exit bad }' "$contents" || fail "files not owned by root"
awk '$1 !~ /^(drwxr-xr-x|-rw-r--r--)$/ && $6 != "./usr/games/mintory" { print; bad = 1 } END { exit bad }' \
    "$contents" || fail "unexpected permissions"
grep -q '^-rwxr-xr-x .* \./usr/games/mintory$' "$contents" || fail "usr/games/mintory is not 0755"
for file in usr/games/mintory usr/share/applications/$app_id.desktop usr/share/metainfo/$app_id.metainfo.xml \
            usr/share/man/man6/mintory.6.gz usr/share/doc/mintory/copyright usr/share/doc/mintory/changelog.gz \
            usr/share/icons/hicolor/256x256/apps/$app_id.png usr/share/icons/hicolor/16x16/apps/$app_id.png; do
    grep -q " \./$file\$" "$contents" || fail "$file is missing"
done
# Only /usr, only the game: no score service, no sound cache, no build-folder leftovers.
awk '$6 !~ /^\.\/(usr\/.*)?$/ { print; bad = 1 } END { exit bad }' "$contents" || fail "files outside /usr"
! grep -E 'mintory-scores|cached_|CMake|\.a$' "$contents" || fail "files that are not the game's"

unpacked=$tmp/unpacked
dpkg-deb -x "$deb" "$unpacked" || fail "dpkg-deb -x"
for folder in images data sounds music; do
    [ "$(ls "$build/game/$folder" | grep -vc '^cached_')" = "$(ls "$unpacked/usr/share/mintory/$folder" | wc -l)" ] ||
        fail "share/mintory/$folder does not hold what the build made"
done
gunzip -c "$unpacked/usr/share/man/man6/mintory.6.gz" | grep -q '^\.TH MINTORY 6' || fail "man page"
grep -q '^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' \
    "$unpacked/usr/share/doc/mintory/copyright" || fail "copyright file format"
echo "file list: ok"

command -v xvfb-run >/dev/null 2>&1 || { echo "xvfb-run is not installed"; exit 77; }
unset LUMO_HEADLESS
export XDG_CONFIG_HOME=$tmp/config XDG_DATA_HOME=$tmp/data XDG_CACHE_HOME=$tmp/cache
# The installed-tree test's run of bin/mintory, here the unpacked /usr/games/mintory (a folder beside
# share/, as bin/ is), to its title screen, then closed.
xvfb-run -a -s "-screen 0 1024x768x24 -noreset" "$(dirname "$0")/install_test.sh" "$build" "$app_id" inner \
    "$unpacked/usr" games
