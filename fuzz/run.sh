#!/usr/bin/env bash
# Usage: fuzz/run.sh [--keep] [EXECUTIONS [TARGET...]]
# Runs each fuzz target (all of them, or those named) for EXECUTIONS executions (100000 by
# default) on one core, from a fresh working corpus seeded from fuzz/corpus/, and prints a
# line a target. An input that fails a target is kept in build-fuzz/artifacts/TARGET/.
# With --keep, the inputs that reach code the kept corpus does not are added to
# fuzz/corpus/TARGET/learned/, the fewest that do (libFuzzer's merge), so that
# run-corpora.sh, and so the test command, replays what the fuzzer learned.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

keep=0
if [ "${1:-}" = --keep ]; then
  keep=1
  shift
fi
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
  find "$top/fuzz/corpus/$target" -type f -exec cp -t "$work/" {} +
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
  elif [ "$keep" = 1 ]; then
    # Merged over a copy of what is kept, so that only inputs that add to it come out new.
    kept="$scratch/kept-$target"
    mkdir -p "$kept"
    find "$top/fuzz/corpus/$target" -type f -exec cp -t "$kept/" {} +
    before=$(find "$kept" -type f | wc -l)
    "$fuzz_build/fuzz/fuzz_$target" -merge=1 -timeout=10 "$kept" "$work" >"$log.merge" 2>&1
    learned="$top/fuzz/corpus/$target/learned"
    mkdir -p "$learned"
    for input in "$kept"/*; do
      name=$(basename "$input")
      [ -e "$top/fuzz/corpus/$target/$name" ] || [ -e "$learned/$name" ] || cp "$input" "$learned/"
    done
    echo "    kept $(($(find "$kept" -type f | wc -l) - before)) new inputs in fuzz/corpus/$target/learned/"
  fi
done
exit $status
