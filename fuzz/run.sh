#!/usr/bin/env bash
# Usage: fuzz/run.sh [EXECUTIONS [TARGET...]]
# Runs each fuzz target (all of them, or those named) for EXECUTIONS executions (100000 by
# default) on one core, from a fresh working corpus seeded from fuzz/corpus/, and prints a
# line a target. An input that fails a target is kept in build-fuzz/artifacts/TARGET/.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

runs="${1:-100000}"
shift || true
[ $# -gt 0 ] && fuzz_targets=("$@")

build_fuzzers
status=0
printf '%-16s %12s %9s %8s %8s %8s\n' target executions seconds corpus new crashes
for target in "${fuzz_targets[@]}"; do
  work="$scratch/corpus-$target"
  artifacts="$fuzz_build/artifacts/$target"
  mkdir -p "$work" "$artifacts"
  cp "$top/fuzz/corpus/$target"/* "$work/"
  seeds=$(find "$work" -type f | wc -l)
  options=(-runs="$runs" -timeout=10 -print_final_stats=1 -artifact_prefix="$artifacts/")
  [ -f "$top/fuzz/$target.dict" ] && options+=(-dict="$top/fuzz/$target.dict")
  log="$scratch/$target.log"
  start=$EPOCHREALTIME
  crashes=0
  "$fuzz_build/fuzz/fuzz_$target" "${options[@]}" "$work" >"$log" 2>&1 || crashes=1
  seconds=$(awk -v a="$start" -v b="$EPOCHREALTIME" 'BEGIN { printf "%.1f", b - a }')
  executed=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
  size=$(find "$work" -type f | wc -l)
  printf '%-16s %12s %9s %8s %8s %8s\n' "$target" "${executed:-?}" "$seconds" "$size" \
    "$((size - seeds))" "$crashes"
  if [ "$crashes" != 0 ]; then
    grep -E 'check failed|ERROR:|SUMMARY:|Test unit written' "$log" | head -n 10 | sed 's/^/    /'
    status=1
  fi
done
exit $status
