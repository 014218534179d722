#!/usr/bin/env bash
# Start to the main window under Xvfb, by hand (never from ctest): the program started with no
# book and no settings, timed until its first window is mapped (firstmap.py), the median of
# QUICKLEAF_BENCH_RUNS runs (default 20); target: at most 200 ms on a quiet machine.
# Set QUICKLEAF_BUILD for another build folder.
set -euo pipefail

top=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
build=${QUICKLEAF_BUILD:-$top/build}
runs=${QUICKLEAF_BENCH_RUNS:-20}

source "$top/scripts/packages.sh"
require_packages xvfb python3-xlib
if [ ! -x "$build/quickleaf-window" ]; then
  echo "No $build/quickleaf-window: build it first (cmake --build build -j2 --target quickleaf-window)."
  exit 1
fi

display=:97
Xvfb "$display" -screen 0 1600x1000x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
home=$(mktemp -d)
trap 'kill "$xvfb" 2>/dev/null; rm -rf "$home"' EXIT
for _ in $(seq 50); do
  /usr/bin/python3 -c "from Xlib import display; display.Display('$display')" 2>/dev/null && break
  sleep 0.1
done

times=()
for _ in $(seq "$runs"); do
  rm -rf "$home" && mkdir -p "$home"
  times+=("$(HOME=$home XDG_CONFIG_HOME=$home/.config \
    /usr/bin/python3 "$top/bench/startup/firstmap.py" "$display" "$build/quickleaf-window")")
done
printf '%s\n' "${times[@]}" | /usr/bin/python3 -c '
import statistics, sys
times = [float(line) for line in sys.stdin]
median = statistics.median(times)
verdict = "met" if median <= 200 else "MISSED"
print(f"start to the main window: median {median:.1f} ms, {min(times):.1f} to {max(times):.1f} ms "
      f"over {len(times)} runs: {verdict} (at most 200 ms)")'
