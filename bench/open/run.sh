#!/usr/bin/env bash
# Times opening the 44 MB book in the real window, by hand (never from ctest):
#   1. "Choose New Source" (build, store, load back, show) against `quickleaf --prepare` on the
#      same file, in the same hyperfine run: at most 2 x;
#   2. "Use Last Source" on the stored book: at most 1 x `--prepare`;
#   3. the peak memory of the open, against 2 x the file's size, and the memory with the book
#      open and idle, against 1.5 x; both for the whole program and less a bare start.
# Medians of the runs.
# Each open is timed as a whole program (start, open, quit) less a bare start and quit.
# Set QUICKLEAF_BUILD for another build folder, QUICKLEAF_BENCH_DATA for where the texts go.
set -euo pipefail

top=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
build=${QUICKLEAF_BUILD:-$top/build}
data=${QUICKLEAF_BENCH_DATA:-$top/build/bench-prepare}
runs=${QUICKLEAF_BENCH_RUNS:-10}

source "$top/scripts/packages.sh"
require_packages bible-kjv bible-kjv-text hyperfine time python3
for program in "$build/quickleaf" "$build/bench/bench_open"; do
  if [ ! -x "$program" ]; then
    echo "No $program: build it first (cmake --build build -j2 --target quickleaf bench_open)."
    exit 1
  fi
done

mkdir -p "$data"
cd "$data"
source "$top/bench/books.sh"
make_books

# A home of its own, so the stored book is the one the runs make.
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
export HOME=$home XDG_CONFIG_HOME=$home/.config
open=$build/bench/bench_open

echo "== In the program's own clock"
"$open" choose book44.txt
"$open" uselast

echo "== Whole runs"
hyperfine --warmup 1 --runs "$runs" --export-json open.json \
  "$build/quickleaf --prepare book44.txt --output /dev/null" \
  "$open startup" \
  "$open choose book44.txt" \
  "$open uselast"

peak_kb=$(/usr/bin/time -f '%M' "$open" choose book44.txt 2>&1 >/dev/null | tail -1)
bare_kb=$(/usr/bin/time -f '%M' "$open" startup 2>&1 >/dev/null | tail -1)
idle=$("$open" choose book44.txt | sed -n 's/.*resident \([0-9]*\) MiB.*/\1/p')
bare_idle=$("$open" startup | sed -n 's/.*resident \([0-9]*\) MiB.*/\1/p')
size=$(stat -c %s book44.txt)

echo "== Targets"
python3 - "$peak_kb" "$size" "$bare_kb" "$idle" "$bare_idle" <<'PY'
import json, sys
peak = int(sys.argv[1]) * 1024
size = int(sys.argv[2])
bare = int(sys.argv[3]) * 1024
idle = int(sys.argv[4]) * 2**20
bare_idle = int(sys.argv[5]) * 2**20
prepare, startup, choose, uselast = [r["median"] for r in json.load(open("open.json"))["results"]]
def verdict(ok):
    return "met" if ok else "MISSED"
opened = choose - startup
taken_up = uselast - startup
print(f"--prepare {prepare * 1000:.0f} ms; bare start {startup * 1000:.0f} ms")
print(f"Choose New Source {opened * 1000:.0f} ms, {opened / prepare:.2f} x --prepare: "
      f"{verdict(opened <= 2 * prepare)} (at most 2 x)")
print(f"Use Last Source {taken_up * 1000:.0f} ms, {taken_up / prepare:.2f} x --prepare: "
      f"{verdict(taken_up <= prepare)} (at most 1 x)")
print(f"peak {peak / 2**20:.0f} MiB for {size / 2**20:.0f} MiB, {peak / size:.2f} x the file: "
      f"{verdict(peak < 2 * size)} (under 2 x)")
book = peak - bare
print(f"  less a bare start's {bare / 2**20:.0f} MiB: {book / 2**20:.0f} MiB, {book / size:.2f} x: "
      f"{verdict(book < 2 * size)}")
print(f"idle with the book open {idle / 2**20:.0f} MiB, {idle / size:.2f} x the file: "
      f"{verdict(idle < 1.5 * size)} (under 1.5 x)")
held = idle - bare_idle
print(f"  less a bare start's {bare_idle / 2**20:.0f} MiB: {held / 2**20:.0f} MiB, {held / size:.2f} x: "
      f"{verdict(held < 1.5 * size)}")
PY
