#!/usr/bin/env bash
# Builds the fuzz targets with clang and the sanitizers into build-fuzz/ and runs each once
# over its seed corpus, so that an input that once broke a parser is tried on every run.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

build_fuzzers
status=0
for target in "${fuzz_targets[@]}"; do
  log="$scratch/$target.log"
  inputs=$(find "$top/fuzz/corpus/$target" -type f | wc -l)
  # -runs=0 runs every input of the corpus once and fuzzes no further.
  if "$fuzz_build/fuzz/fuzz_$target" -runs=0 -timeout=10 -artifact_prefix="$scratch/" \
       "$top/fuzz/corpus/$target" >"$log" 2>&1; then
    echo "fuzz_$target: $inputs inputs, no failure"
  else
    echo "fuzz_$target: FAILED on its corpus"
    tail -n 40 "$log"
    status=1
  fi
done
exit $status
