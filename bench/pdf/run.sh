#!/usr/bin/env bash
# Times `quickleaf --prepare` on a PDF, by hand (never from ctest): the 87 pages of bash's
# manual (groff -man -Tps | ps2pdf) against `pdftotext` in the same hyperfine run, medians;
# target: at most 2 x. Then the words of the rows against pdftotext's: how many of each are
# the other's, and what only pdftotext kept (the running headers and footers, left out).
# Set QUICKLEAF_BINARY to time another build.
set -euo pipefail

top=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
quickleaf=${QUICKLEAF_BINARY:-$top/build/quickleaf}
runs=${QUICKLEAF_BENCH_RUNS:-10}

source "$top/scripts/packages.sh"
require_packages groff ghostscript poppler-utils bash hyperfine python3
if [ ! -x "$quickleaf" ]; then
  echo "No $quickleaf: build it first (cmake --build build -j2 --target quickleaf)."
  exit 1
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
zcat /usr/share/man/man1/bash.1.gz | groff -man -Tps 2>/dev/null | ps2pdf - manual.pdf
echo "manual.pdf: $(pdfinfo manual.pdf | sed -n 's/^Pages: *//p') pages"

hyperfine --warmup 1 --runs "$runs" --export-json pdf.json \
  "pdftotext manual.pdf /dev/null" \
  "$quickleaf --prepare manual.pdf --output /dev/null"

"$quickleaf" --prepare manual.pdf --output rows.txt
pdftotext manual.pdf text.txt
python3 - <<'PY'
import collections, json, re
pdftotext, prepare = [r["median"] for r in json.load(open("pdf.json"))["results"]]
verdict = "met" if prepare <= 2 * pdftotext else "MISSED"
print(f"--prepare {prepare * 1000:.0f} ms, pdftotext {pdftotext * 1000:.0f} ms: "
      f"{prepare / pdftotext:.2f} x: {verdict} (at most 2 x)")
ours = collections.Counter(re.findall(r"\S+", open("rows.txt").read()))
theirs = collections.Counter(re.findall(r"\S+", open("text.txt").read()))
common = sum((ours & theirs).values())
print(f"words: {sum(ours.values())} in the rows, {sum(theirs.values())} from pdftotext; "
      f"{common / sum(ours.values()):.1%} of the rows' are pdftotext's, "
      f"{common / sum(theirs.values()):.1%} of pdftotext's are the rows'")
print("only pdftotext's:", ", ".join(f"{w} x{n}" for w, n in (theirs - ours).most_common(10)))
print("only the rows':", ", ".join(f"{w} x{n}" for w, n in (ours - theirs).most_common(10)))
PY
