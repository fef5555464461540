#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Sets everything up and runs every test: a build with AddressSanitizer and UndefinedBehaviorSanitizer,
# warnings as errors, all content generated, then CTest (headless; the window test runs under Xvfb).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh" test
cd "$root"
ctest --preset test -j "$(nproc)"
