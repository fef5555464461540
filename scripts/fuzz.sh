#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the libFuzzer targets with clang, AddressSanitizer and UndefinedBehaviorSanitizer, and runs one of them
# on its seed corpus: scripts/fuzz.sh NAME [SECONDS]   (scripts/fuzz.sh lists the targets when NAME is missing).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh" fuzz
if (($# == 0)); then
  echo "targets:"; (cd "$root/build-fuzz/fuzz" && ls fuzz_* | sed 's/^fuzz_/  /')
  exit 0
fi
name=$1
seconds=${2:-600}
work="$root/fuzz-out/$name"
mkdir -p "$work/corpus"
seeds="$root/fuzz/corpus/$name"
[[ -d "$seeds" ]] || seeds=""
cd "$work"
LUMO_HEADLESS=1 "$root/build-fuzz/fuzz/fuzz_$name" -max_total_time="$seconds" -print_final_stats=1 \
  "$work/corpus" ${seeds:+"$seeds"}
