#!/usr/bin/env bash
# Installs what is missing, checks the sources' format, builds, and runs every test: the unit
# and integration tests (Release, g++; src/ and tools/ with warnings as errors), clang-tidy's
# checks over src/ and tools/ (.clang-tidy), the tests that draw built for wasm and run under
# node, the same tests and the fuzzers' seed corpora under
# AddressSanitizer and UndefinedBehaviorSanitizer (clang), and the on-screen checks under Xvfb
# (the display in a window, the real game played end to end, and its window and pointer on
# screens of every size), and the browser build's page in headless Chromium against the native
# golden frames.
# ./test.sh --update-golden writes the golden replay frames anew instead (after an intended
# change to what the game draws).
set -euo pipefail
cd "$(dirname "$0")"
if [ "${1:-}" = "--update-golden" ]; then
  exec ./scripts/update-golden.sh build
fi
./scripts/install-deps.sh

jobs=$(nproc)
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy

echo "== Source format"
./scripts/format-check.sh

echo "== Release build and tests"
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DORVO_WERROR=ON >/dev/null
cmake --build build -j "$jobs"
ctest --test-dir build --output-on-failure -j "$jobs"

echo "== The tests that draw, in wasm under node"
# Over the assets of build/ above; the browser's libraries are built once into their cache.
./scripts/web/install-tools.sh
ORVO_WEB_JOBS=$jobs ./scripts/web/build-deps.sh
ORVO_WEB_JOBS=$jobs ./scripts/web/test-wasm.sh

echo "== Static checks (clang-tidy)"
./scripts/tidy-check.sh build "$jobs"

echo "== Sanitizer build (ASan + UBSan) and fuzz corpora"
# -O1 with line tables: sanitizer reports keep file and line, and the build stays quick. The
# fuzzers only replay their seed corpora here, so the engine goes without coverage guidance.
CC=clang CXX=clang++ cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=None \
  -DCMAKE_C_FLAGS="-O1 -gline-tables-only" -DCMAKE_CXX_FLAGS="-O1 -gline-tables-only" \
  -DORVO_SANITIZE=ON -DORVO_FUZZ=ON -DORVO_FUZZ_COVERAGE=OFF -DORVO_BENCH=OFF -DORVO_APP=OFF \
  -DORVO_WERROR=ON >/dev/null
cmake --build build-asan -j "$jobs"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir build-asan --output-on-failure -j "$jobs"

echo "== On-screen checks under Xvfb"
./scripts/screen-check.sh build
./scripts/e2e-check.sh build build/e2e
./scripts/window-check.sh build build/window-check
./scripts/tiled-check.sh build

# The browser build's page in Debian's headless Chromium: every golden recording must draw its
# golden frames and end on its end line there, and recordings go from the page to the native
# build and back (scripts/web/browser-check.sh --golden; about 15 s once the page is built).
echo "== The browser build, and the page in headless Chromium"
# Run for real here: without Debian's chromium or the npm packages these checks fail instead
# of skipping. ./web.sh --no-serve installs what is missing, builds the libraries from Debian's
# sources once, and the game and its page into build-web/.
./scripts/web/install-tools.sh --checks
./web.sh --no-serve
# The browser's synthesiser against the game's own; the game's page silent until a click or a
# key, then playing the title tune.
ORVO_WEB_CHECKS_REQUIRED=1 ctest --test-dir build -R '^WebMusic\.' --no-tests=error --output-on-failure
ORVO_WEB_CHECKS_REQUIRED=1 web/music/check-game-page.sh build-web
# Every golden recording in the page against its golden frames and end line, and recordings
# made in the page and natively replayed in the other.
./scripts/web/browser-check.sh --golden build

if [ "${CI:-}" = "true" ] && [ -n "$(git status --porcelain 2>/dev/null)" ]; then
  echo "The build changed tracked files:"; git status --porcelain; exit 1
fi
echo "All tests passed."
