#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Formats every C++ file the repository tracks with the pinned clang-format (see .clang-format).
# scripts/format.sh          rewrites the files in place
# scripts/format.sh --check  changes nothing; lists the files that differ and fails if there are any
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
formatter=clang-format-14
command -v "$formatter" >/dev/null || { echo "format.sh: $formatter is not installed (scripts/setup.sh installs it)" >&2; exit 2; }
mapfile -t files < <(git ls-files '*.cpp' '*.h')
if [[ "${1:-}" == "--check" ]]; then
  bad=()
  for f in "${files[@]}"; do
    "$formatter" "$f" | cmp -s - "$f" || bad+=("$f")
  done
  if ((${#bad[@]})); then
    printf 'Not formatted (run scripts/format.sh):\n'; printf '  %s\n' "${bad[@]}"
    exit 1
  fi
  echo "Formatting holds: ${#files[@]} files."
else
  "$formatter" -i "${files[@]}"
fi
