#!/usr/bin/env bash
# Times `quickleaf --prepare` on big texts, by hand (never from ctest):
#   1. a 44 MB English book against `fold -s -w 25` in the same hyperfine run,
#   2. its peak memory, and that of a 1 GB book, against 64 MiB,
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
if [ ! -s book1g.txt ]; then
  for _ in $(seq 23); do cat book44.txt; done >book1g.txt
  truncate -s 1000000000 book1g.txt
fi

echo "== 44 MB book: quickleaf against fold"
hyperfine --warmup 2 --runs "$runs" --export-json fold.json \
  "$quickleaf --prepare book44.txt --output /dev/null" \
  "fold -s -w 25 book44.txt >/dev/null"

echo "== 10 MB without a space against 10 MB of prose"
hyperfine --warmup 2 --runs "$runs" --export-json nospace.json \
  "$quickleaf --prepare prose10.txt --output /dev/null" \
  "$quickleaf --prepare nospace10.txt --output /dev/null"

peak_kb() {
  /usr/bin/time -f '%M' "$quickleaf" --prepare "$1" --output /dev/null 2>&1 >/dev/null | tail -1
}
peak44=$(peak_kb book44.txt)
echo "== 1 GB book: peak memory"
peak1g=$(peak_kb book1g.txt)

echo "== Targets"

python3 - "$peak44" "$peak1g" <<'PY'
import json, sys
peak44, peak1g = (int(kb) * 1024 for kb in sys.argv[1:3])
def means(name):
    return [r["mean"] for r in json.load(open(name))["results"]]
quickleaf, fold = means("fold.json")
prose, nospace = means("nospace.json")
def verdict(ok):
    return "met" if ok else "MISSED"
limit = 64 * 2**20
print(f"quickleaf {quickleaf * 1000:.0f} ms, fold {fold * 1000:.0f} ms, {quickleaf / fold:.2f} x: "
      f"{verdict(quickleaf <= 0.5 * fold)} (at most 0.5 x fold)")
for name, peak in (("44 MB", peak44), ("1 GB", peak1g)):
    print(f"peak {peak / 2**20:.1f} MiB on the {name} book: "
          f"{verdict(peak < limit)} (under 64 MiB)")
print(f"no spaces {nospace * 1000:.0f} ms, prose {prose * 1000:.0f} ms, {nospace / prose:.2f} x: "
      f"{verdict(nospace <= 2 * prose)} (at most 2 x)")
PY
