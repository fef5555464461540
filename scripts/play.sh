#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Sets everything up (packages, build, generated content) and starts the game.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh" release
exec "$root/build/game/mintory" "$@"
