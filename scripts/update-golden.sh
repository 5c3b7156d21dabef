#!/usr/bin/env bash
# Writes the golden frames and the end lines (NAME.end) of every recording in
# tests/fixtures/replays anew, after an intended change to what the game draws or does, and
# prints each end line that changed and the frames that did. Look at every new frame before
# committing it:
#   scripts/update-golden.sh [build-dir]      (also: ./test.sh --update-golden)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
./scripts/install-deps.sh
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j "$(nproc)" --target orvo_engine_tests
(cd "$build/tests" && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ORVO_UPDATE_GOLDEN=1 \
  ./orvo_engine_tests --gtest_filter='Recordings/ReplayGoldenTest.*')
echo "changed under tests/fixtures/replays:"
git status --short tests/fixtures/replays
