#!/usr/bin/env bash
# Runs every benchmark program that the build produced (bench/<area>/ -> bench_<area>).
set -euo pipefail
build=${1:-build}
status=0
while IFS= read -r exe; do
  echo "== $(basename "$exe")"
  QT_QPA_PLATFORM=offscreen "$exe" || status=1
done < <(find "$build/bench" -maxdepth 3 -type f -name 'bench_*' -perm -u+x | sort)
exit $status
