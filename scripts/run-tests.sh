#!/usr/bin/env bash
# Sets up, builds and runs every test, headless.
set -euo pipefail
QUICKLEAF_WITH_TESTS=1
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"
cd "$build_dir"
ctest --output-on-failure -j"${QUICKLEAF_JOBS:-2}" --timeout 300
# The fuzz targets, built with clang and the sanitizers, each run once over its seed corpus so
# that a crash found and fixed stays fixed.
"$top/fuzz/run-corpora.sh"
# The text scanners' plain loops, which a machine without SSE2 takes: the windowless tests
# and the fuzz corpora again, in a build of their own with the vector paths left out.
# Optimised lightly and without debug information, which a check that only passes or fails
# has no use for: a third less time to build.
scalar_dir="${QUICKLEAF_SCALAR_BUILD_DIR:-$top/build-scalar}"
cmake -S "$top" -B "$scalar_dir" -DCMAKE_BUILD_TYPE=None -DCMAKE_CXX_FLAGS=-O1 \
  -DQUICKLEAF_SCALAR=ON -DQUICKLEAF_WINDOWS=OFF -DQUICKLEAF_FUZZ_REPLAY=ON >/dev/null
cmake --build "$scalar_dir" -j"${QUICKLEAF_JOBS:-2}"
(cd "$scalar_dir" && ctest --output-on-failure -j"${QUICKLEAF_JOBS:-2}" --timeout 300)
