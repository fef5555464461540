#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the Debian package mintory_<version>_<arch>.deb: the `game` install component under /usr, the
# dependencies dpkg-shlibdeps finds in the libraries the program links, the control file, copyright and
# changelog from dist/debian, and root as the owner of every file.
# Usage: scripts/package.sh                      configures and builds the release preset (with Debian's
#                                                hardening flags), packages it into build/
#        scripts/package.sh BUILD_DIR [OUT_DIR]  packages a folder built earlier, as it is, into OUT_DIR
#                                                (BUILD_DIR unless given); the tests package their own build
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

if (($# == 0)); then
  build=$root/build
  # The flags Debian builds its own packages with, all hardening on: fortified functions, stack
  # protector, relocations read-only and bound at start; the source path is mapped away so no build
  # folder names end up in the program.
  cd "$root"
  export DEB_BUILD_MAINT_OPTIONS=hardening=+all
  cmake --preset release \
    "-DCMAKE_C_FLAGS=$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CFLAGS)" \
    "-DCMAKE_CXX_FLAGS=$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)" \
    "-DCMAKE_EXE_LINKER_FLAGS=$(dpkg-buildflags --get LDFLAGS)" >/dev/null
  cmake --build --preset release -j "$(nproc)"
  out=$build
else
  build=$(cd "$1" && pwd)
  out=${2:-$build}
  mkdir -p "$out"
  out=$(cd "$out" && pwd)
fi

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
[[ -n "$version" ]] || { echo "package.sh: $build is not a configured build folder" >&2; exit 1; }
arch=$(dpkg --print-architecture)
deb=$out/mintory_${version}_${arch}.deb

stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
tree=$stage/tree
DESTDIR=$tree cmake --install "$build" --prefix /usr --component game >/dev/null
# Debian keeps games in /usr/games; the program finds its content in ../share/mintory from there as well.
mkdir -p "$tree/usr/games"
mv "$tree/usr/bin/mintory" "$tree/usr/games/mintory"
rmdir "$tree/usr/bin"
program=$tree/usr/games/mintory
# As Debian's own packages are stripped: no symbols, no compiler notes.
strip --remove-section=.comment --remove-section=.note --strip-unneeded "$program"

doc=$tree/usr/share/doc/mintory
mkdir -p "$doc" "$tree/DEBIAN"
cp "$root/dist/debian/copyright" "$doc/copyright"
# A native package: its Debian changelog is the changelog.
gzip -9n <"$root/dist/debian/changelog" >"$doc/changelog.gz"
for page in "$tree"/usr/share/man/man*/*.[0-9]; do
  gzip -9n "$page"
done

# Whatever the umask of the build: folders and programs 0755, everything else 0644.
find "$tree" -type d -exec chmod 0755 {} +
find "$tree" -type f -exec chmod 0644 {} +
chmod 0755 "$program"

# dpkg-shlibdeps reads the package's name from a source control file in the folder it runs in.
mkdir -p "$stage/debian"
printf 'Source: mintory\n\nPackage: mintory\nArchitecture: any\n' >"$stage/debian/control"
depends=$(cd "$stage" && dpkg-shlibdeps -O "$program" | sed -n 's/^shlibs:Depends=//p')
[[ -n "$depends" ]] || { echo "package.sh: dpkg-shlibdeps found no dependencies" >&2; exit 1; }

size=$(du -k -s --apparent-size "$tree/usr" | cut -f1)
sed -e "s/@VERSION@/$version/" -e "s/@ARCH@/$arch/" -e "s/@SIZE@/$size/" -e "s/@DEPENDS@/$depends/" \
  "$root/dist/debian/control.in" >"$tree/DEBIAN/control"
(cd "$tree" && find usr -type f -print0 | sort -z | xargs -0 md5sum >DEBIAN/md5sums)
chmod 0644 "$tree/DEBIAN/control" "$tree/DEBIAN/md5sums"

dpkg-deb --root-owner-group -Zxz --build "$tree" "$deb" >/dev/null
echo "$deb"
