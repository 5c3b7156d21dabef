#!/usr/bin/env bash
# Builds the benchmarks (Release, in build-bench/) and prints every OrvoNew/SDL pair with
# the speed ratio: SDL's time divided by ours, above 1 when ours is faster; then the real
# program's start-up time and peak memory.
set -euo pipefail
cd "$(dirname "$0")"
cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DORVO_TESTS=OFF -DORVO_APP=ON >/dev/null
cmake --build build-bench --target orvo_bench OrvoNew >/dev/null
results=$(mktemp)
trap 'rm -f "$results"' EXIT
SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ./build-bench/bench/orvo_bench \
    --benchmark_format=json --benchmark_repetitions="${BENCH_REPETITIONS:-3}" \
    --benchmark_report_aggregates_only=true "$@" >"$results"
python3 - "$results" <<'PY'
import json, re, sys

data = json.load(open(sys.argv[1]))
# With repetitions only the medians count; a single run reports plain iterations.
times = {}
for b in data["benchmarks"]:
    if b.get("run_type") == "aggregate" and b.get("aggregate_name") != "median":
        continue
    name = b.get("run_name", b["name"])
    times[name] = (b["real_time"], b["time_unit"])

def seconds(t):
    value, unit = t
    return value * {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1.0}[unit]

def show(t):
    # About three significant figures, without exponents.
    value, unit = t
    digits = 0 if value >= 100 else 1 if value >= 10 else 2
    return f"{value:.{digits}f} {unit}"

def frames(t):
    return f"{1.0 / seconds(t):.0f} frames/s ({show(t)})"

def words(work):
    # BM_KeyedTiles64x28 -> keyed tiles 64x28
    return re.sub(r"(?<=[a-z0-9])(?=[A-Z])|(?<=[a-z]{3})(?=[0-9])", " ", work.removeprefix("BM_")).lower()

for name in sorted(times):
    if not name.endswith("/OrvoNew"):
        continue
    work = name[: -len("/OrvoNew")]
    sdl = work + "/SDL"
    if sdl not in times:
        continue
    ours, theirs = times[name], times[sdl]
    # Whole frames are told in frames per second.
    show_one = frames if work == "BM_WholeFrame" else show
    print(f"{words(work)}: OrvoNew {show_one(ours)} vs SDL {show_one(theirs)} = {seconds(theirs) / seconds(ours):.2f}x")
PY

# The real program under the dummy drivers, as a player's machine starts it (warm caches):
# the first frame's time after the process start, and the peak resident memory at the end of
# 300 unpaced frames. The program prints its first frame on the monotonic clock; the clock is
# read here just before the start.
python3 - build-bench <<'PY'
import re, statistics, subprocess, sys, time, os

folder = sys.argv[1]
env = dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy")
starts, peaks = [], []
for _ in range(int(os.environ.get("BENCH_STARTS", "5"))):
    started = time.clock_gettime(time.CLOCK_MONOTONIC) * 1000
    out = subprocess.run(["./OrvoNew", "--frames", "300", "--no-vsync", "--stats"], cwd=folder, env=env,
                         capture_output=True, text=True, check=True).stdout
    m = re.search(r"first frame at ([0-9.]+) ms on the monotonic clock.*peak ([0-9.]+) MB", out)
    if not m:
        sys.exit("no stats line from OrvoNew: " + out)
    starts.append(float(m.group(1)) - started)
    peaks.append(float(m.group(2)))
print(f"start-up: first frame {statistics.median(starts):.0f} ms after the process start "
      f"(median of {len(starts)}; target 150 ms)")
print(f"memory: peak resident {statistics.median(peaks):.1f} MB at the 300th frame "
      f"(median of {len(peaks)}; target below 64 MB)")
PY

# The browser build's page in Debian's headless Chromium (built by ./web.sh --no-serve; left
# out when it is not there): the frames a second of the whole frame paced on the browser's
# animation frames (target 60) and unpaced, drawn into the canvas, beside the native
# program's headless frames on the same scene (600 frames, --no-vsync; target within 2x), the first frame after the page starts loading,
# and the download, gzipped.
if [ -f build-web/OrvoNew.wasm ] && [ -f build-web/index.html ]; then
  page=$(./scripts/web/browser-check.sh build-web/bench-shot.png 5 2>&1) || { echo "$page" >&2; exit 1; }
  native=$(SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ./build-bench/OrvoNew --headless --frames 600 --no-vsync --stats 2>/dev/null |
    sed -nE 's/.* ([0-9.]+) frames\/s .*/\1/p')
  PAGE="$page" python3 - "$native" build-web <<'PY'
import gzip, os, re, sys
page = os.environ["PAGE"]
native = float(sys.argv[1])
def figure(pattern):
    m = re.search(pattern, page)
    if not m:
        sys.exit("no figure from the browser check: " + pattern + "\n" + page)
    return float(m.group(1))
paced = figure(r"paced: ([0-9.]+) frames/s")
unpaced = figure(r"unpaced: ([0-9.]+) frames/s")
first = figure(r"first frame: ([0-9.]+) ms")
folder = sys.argv[2]
files = ["index.html", "page.js", "page.css", "OrvoNew.js", "OrvoNew.wasm", "OrvoNew.data"]
size = sum(len(gzip.compress(open(os.path.join(folder, f), "rb").read(), 9)) for f in files
           if os.path.exists(os.path.join(folder, f)))
print(f"browser: paced {paced:.1f} frames/s (target 60); unpaced {unpaced:.0f} frames/s vs native "
      f"{native:.0f} frames/s = {unpaced / native:.2f}x (target above 0.5); first frame {first:.0f} ms "
      f"after the page starts loading; download {size / 1e6:.2f} MB gzipped")
PY
else
  echo "browser: no page in build-web/ (./web.sh --no-serve builds it)"
fi
