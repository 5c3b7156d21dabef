#!/usr/bin/env bash
# Configures and builds the game for the browser into build-web/ (OrvoNew.js, .wasm, .data
# and the page, its music in build-web/music), over the libraries scripts/web/build-deps.sh
# made and the assets of the native build in build/ (ORVO_NATIVE_BUILD moves it). Extra
# arguments go to the configure.
set -euo pipefail
cd "$(dirname "$0")/../.."
. scripts/web/env.sh

native=${ORVO_NATIVE_BUILD:-$PWD/build}
out=${ORVO_WEB_BUILD:-build-web}
mkdir -p "$out"
emcmake cmake -S . -B "$out" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DORVO_WEB_PREFIX="$ORVO_WEB_PREFIX" -DORVO_NATIVE_BUILD="$native" "$@" >"$out/configure.log" 2>&1 ||
  { cat "$out/configure.log" >&2; exit 1; }
cmake --build "$out" -j "${ORVO_WEB_JOBS:-4}" --target OrvoNew
# The music the page serves from its own folder: the soundfont cut natively for the title
# tune, web/music's player and the synthesiser it runs on.
cmake --build "$native" --target tune_soundfont
web/music/stage.sh "$out/music" "$native"
