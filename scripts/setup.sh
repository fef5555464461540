#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs the Debian packages the project needs (only those missing), then configures and builds.
# Usage: scripts/setup.sh PRESET [extra cmake arguments...]     PRESET from CMakePresets.json:
#                                                               dev, test, release, bench or fuzz
#        scripts/setup.sh BUILD_DIR [cmake arguments...]        a folder configured by the arguments alone
# Every run configures again, so options given now (-DNAME=VALUE) reach a folder made earlier with others.
# Idempotent: a second run installs nothing and rebuilds only what changed.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
target=${1:?usage: setup.sh PRESET|BUILD_DIR [cmake args]}
shift

missing=()
while read -r pkg; do
  [[ -z "$pkg" || "$pkg" == \#* ]] && continue
  if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$pkg")
  fi
done < "$root/scripts/packages.txt"

if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  sudo=""
  if [[ $(id -u) -ne 0 ]]; then sudo="sudo"; fi
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

cd "$root"
if [[ "$target" != */* ]] && cmake --list-presets=configure | grep -q "^ *\"$target\""; then
  cmake --preset "$target" "$@"
  cmake --build --preset "$target" -j "$(nproc)"
else
  cmake -S . -B "$target" -G Ninja "$@"
  cmake --build "$target" -j "$(nproc)"
fi
