#!/usr/bin/env bash
# The long soak, run by hand: the Release build's soak test for 100 000 frames (headless,
# scripted play), with the resident memory sampled as it runs. After the first 1000 frames
# the memory must stay within 2 MB either way of the level it holds in the same display mode
# (full screen and window hold different surfaces, so each mode is compared with itself). The sanitizer build is no use here: its quarantine holds freed memory back.
#
#   scripts/soak.sh [build-dir]      ORVO_SOAK_FRAMES, ORVO_SOAK_SEED, ORVO_SOAK_RSS_EVERY override
set -euo pipefail
cd "$(dirname "$0")/.."

build=${1:-build}
frames=${ORVO_SOAK_FRAMES:-100000}
every=${ORVO_SOAK_RSS_EVERY:-250}
settle=1000
tolerance_kb=2048

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j "$(nproc)" --target orvo_engine_tests

# Kept beside the build for a look afterwards: frame, display mode, VmRSS in kB.
log="$(cd "$build" && pwd)/soak-rss.log"

echo "== Soak: $frames frames, resident memory every $every frames"
start=$(date +%s.%N)
(cd "$build/tests" &&
  SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ORVO_SOAK_FRAMES="$frames" ORVO_SOAK_RSS_LOG="$log" \
    ORVO_SOAK_RSS_EVERY="$every" ./orvo_engine_tests --gtest_filter='SoakTest.*' --gtest_brief=1)
end=$(date +%s.%N)
awk -v s="$start" -v e="$end" 'BEGIN { printf "time: %.0f s\n", e - s }'
echo "memory samples: $log"

# Columns: frame, display mode, VmRSS in kB. Each mode's samples after the settling frames
# must lie within 2 MB of that mode's median (the level it holds), and the trend - the mean of
# the last fifth of the samples against the mean of the first fifth - shows any slow growth.
python3 - "$log" "$settle" "$tolerance_kb" <<'PY'
import statistics, sys

log, settle, tolerance = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
modes = {}
for line in open(log):
    if line.startswith("#"):
        continue
    frame, mode, kb = line.split()
    if int(kb) < 0:
        sys.exit("no VmRSS reported")
    if int(frame) > settle:
        modes.setdefault(mode, []).append(int(kb))
if not modes:
    sys.exit(f"no samples after frame {settle}")
failed = False
for mode, samples in modes.items():
    level = statistics.median(samples)
    fifth = max(1, len(samples) // 5)
    trend = statistics.mean(samples[-fifth:]) - statistics.mean(samples[:fifth])
    worst = max(abs(s - level) for s in samples)
    print(f"{mode:<10} {len(samples):5d} samples: median {level / 1024:.1f} MB, min {min(samples) / 1024:.1f} MB, "
          f"max {max(samples) / 1024:.1f} MB, farthest {worst / 1024:.2f} MB from the median, trend {trend / 1024:+.2f} MB")
    if worst > tolerance:
        failed = True
if failed:
    sys.exit(f"resident memory moved more than {tolerance} kB from its level within a display mode")
print(f"resident memory flat within {tolerance} kB of its level in each display mode")
PY
