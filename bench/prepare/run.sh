#!/usr/bin/env bash
# Times `quickleaf --prepare` on big texts, by hand (never from ctest):
#   1. a 44 MB English book against `fold -s -w 25` in the same hyperfine run,
#   2. its peak memory, against three times the size of the file,
#   3. 10 MB without a single space against 10 MB of prose.
# The text is the King James Bible from Debian's bible-kjv packages, repeated.
# Set QUICKLEAF_BINARY to time another build, QUICKLEAF_BENCH_DATA for where the texts go.
set -euo pipefail

top=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
quickleaf=${QUICKLEAF_BINARY:-$top/build/quickleaf}
data=${QUICKLEAF_BENCH_DATA:-$top/build/bench-prepare}
runs=${QUICKLEAF_BENCH_RUNS:-10}

source "$top/scripts/packages.sh"
require_packages bible-kjv bible-kjv-text hyperfine time python3
if [ ! -x "$quickleaf" ]; then
  echo "No $quickleaf: build it first (cmake --build build -j2 --target quickleaf)."
  exit 1
fi

mkdir -p "$data"
cd "$data"
source "$top/bench/books.sh"
make_books

echo "== 44 MB book: quickleaf against fold"
hyperfine --warmup 2 --runs "$runs" --export-json fold.json \
  "$quickleaf --prepare book44.txt --output /dev/null" \
  "fold -s -w 25 book44.txt >/dev/null"

echo "== 10 MB without a space against 10 MB of prose"
hyperfine --warmup 2 --runs "$runs" --export-json nospace.json \
  "$quickleaf --prepare prose10.txt --output /dev/null" \
  "$quickleaf --prepare nospace10.txt --output /dev/null"

peak_kb=$(/usr/bin/time -f '%M' "$quickleaf" --prepare book44.txt --output /dev/null 2>&1 >/dev/null | tail -1)
size=$(stat -c %s book44.txt)

echo "== Targets"

python3 - "$peak_kb" "$size" <<'PY'
import json, sys
peak = int(sys.argv[1]) * 1024
size = int(sys.argv[2])
def means(name):
    return [r["mean"] for r in json.load(open(name))["results"]]
quickleaf, fold = means("fold.json")
prose, nospace = means("nospace.json")
def verdict(ok):
    return "met" if ok else "MISSED"
print(f"quickleaf {quickleaf * 1000:.0f} ms, fold {fold * 1000:.0f} ms: "
      f"{verdict(quickleaf <= fold)} (quickleaf no slower than fold)")
print(f"peak {peak / 2**20:.0f} MiB for {size / 2**20:.0f} MiB, {peak / size:.2f} x the file: "
      f"{verdict(peak < 3 * size)} (under 3 x)")
print(f"no spaces {nospace * 1000:.0f} ms, prose {prose * 1000:.0f} ms, {nospace / prose:.2f} x: "
      f"{verdict(nospace <= 2 * prose)} (at most 2 x)")
PY
