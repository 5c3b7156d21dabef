#!/usr/bin/env bash
# Builds the tests that draw for wasm into build-web-tests/ (GoogleTest from Debian's source,
# over the libraries scripts/web/build-deps.sh made) and runs them under node through ctest,
# reading the fixtures and the data of the native build in build/ (ORVO_NATIVE_BUILD moves it)
# where they lie. ./test.sh runs it after the native tests; extra arguments go to ctest.
set -euo pipefail
cd "$(dirname "$0")/../.."
. scripts/web/env.sh

native=${ORVO_NATIVE_BUILD:-$PWD/build}
out=${ORVO_WEB_TESTS_BUILD:-build-web-tests}
jobs=${ORVO_WEB_JOBS:-4}
mkdir -p "$out"
emcmake cmake -S . -B "$out" -G Ninja -DCMAKE_BUILD_TYPE=Release -DORVO_WEB_TESTS=ON \
  -DORVO_WEB_PREFIX="$ORVO_WEB_PREFIX" -DORVO_NATIVE_BUILD="$native" >"$out/configure.log" 2>&1 ||
  { cat "$out/configure.log" >&2; exit 1; }
cmake --build "$out" -j "$jobs"
ctest --test-dir "$out" --output-on-failure -j "$jobs" "$@"
