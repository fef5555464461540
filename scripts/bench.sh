#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the benchmarks (optimised, no sanitizers) and runs them all, or only those named: scripts/bench.sh graphics_frame
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh" bench
cd "$root/build-bench/bench"
if (($#)); then names=("$@"); else names=(); for b in bench_*; do names+=("${b#bench_}"); done; fi
for name in "${names[@]}"; do
  echo "== bench_$name"
  LUMO_HEADLESS=1 "./bench_$name" --benchmark_min_time=0.5
done
