#!/usr/bin/env bash
# Builds the benchmarks (Release, in build-bench/) and prints every OrvoNew/SDL pair with
# the speed ratio: SDL's time divided by ours, above 1 when ours is faster.
set -euo pipefail
cd "$(dirname "$0")"
cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DORVO_TESTS=OFF -DORVO_APP=OFF >/dev/null
cmake --build build-bench --target orvo_bench >/dev/null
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
