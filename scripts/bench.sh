#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the benchmarks (optimised, no sanitizers) and runs them all, or only those named: scripts/bench.sh graphics_frame
# window_cost is the program's own cost in a real window (bench/window_cost.sh: needs Xvfb and xdotool); its seconds
# per scene and window sizes may follow: scripts/bench.sh window_cost 10 "640x480 1280x960"
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh" bench
cd "$root/build-bench/bench"
if [ "${1:-}" = window_cost ]; then
  shift
  exec "$root/bench/window_cost.sh" "$root/build-bench/game/mintory" "$@"
fi
if (($#)); then names=("$@"); else names=(); for b in bench_*; do names+=("${b#bench_}"); done; names+=(window_cost); fi
for name in "${names[@]}"; do
  echo "== bench_$name"
  if [ "$name" = window_cost ]; then
    "$root/bench/window_cost.sh" "$root/build-bench/game/mintory"
  else
    LUMO_HEADLESS=1 "./bench_$name" --benchmark_min_time=0.5
  fi
done
