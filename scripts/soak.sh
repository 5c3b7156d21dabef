#!/usr/bin/env bash
# The long soak, run by hand: the Release build's soak test for 100 000 frames (headless,
# scripted play), with the resident memory sampled as it runs. After the first 1000 frames
# the memory must stay within 2 MB either way of the first sample taken in the same display
# mode (full screen and window hold different surfaces, so each mode is compared with
# itself). The sanitizer build is no use here: its quarantine holds freed memory back.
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
cmake --build "$build" -j "$(nproc)" --target orvo_tests

# Kept beside the build for a look afterwards: frame, display mode, VmRSS in kB.
log="$(cd "$build" && pwd)/soak-rss.log"

echo "== Soak: $frames frames, resident memory every $every frames"
start=$(date +%s.%N)
(cd "$build/tests" &&
  SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ORVO_SOAK_FRAMES="$frames" ORVO_SOAK_RSS_LOG="$log" \
    ORVO_SOAK_RSS_EVERY="$every" ./orvo_tests --gtest_filter='SoakTest.*' --gtest_brief=1)
end=$(date +%s.%N)
awk -v s="$start" -v e="$end" 'BEGIN { printf "time: %.0f s\n", e - s }'
echo "memory samples: $log"

# Columns: frame, display mode, VmRSS in kB.
awk -v settle="$settle" -v tol="$tolerance_kb" '
  /^#/ { next }
  $3 < 0 { print "no VmRSS reported"; bad = 1; exit }
  $1 <= settle { next }
  {
    mode = $2
    if (!(mode in first)) { first[mode] = $3; min[mode] = $3; max[mode] = $3; order[++modes] = mode }
    if ($3 < min[mode]) min[mode] = $3
    if ($3 > max[mode]) max[mode] = $3
    last[mode] = $3; count[mode]++
    d = $3 - first[mode]
    if (d > tol || d < -tol) {
      if (!(mode in outside)) printf "frame %d (%s): %d kB is %+d kB from the first sample\n", $1, mode, $3, d
      outside[mode]++
    }
  }
  END {
    if (bad) exit 1
    if (modes == 0) { print "no samples after frame " settle; exit 1 }
    for (i = 1; i <= modes; i++) {
      m = order[i]
      printf "%-10s %5d samples: first %.1f MB, min %.1f MB, max %.1f MB, last %.1f MB, drift %+.2f MB, spread %.2f MB\n",
        m, count[m], first[m] / 1024, min[m] / 1024, max[m] / 1024, last[m] / 1024,
        (last[m] - first[m]) / 1024, (max[m] - min[m]) / 1024
      if (outside[m]) failed = 1
    }
    if (failed) { printf "resident memory moved more than %d kB within a display mode\n", tol; exit 1 }
    printf "resident memory flat within %d kB in each display mode\n", tol
  }' "$log"
