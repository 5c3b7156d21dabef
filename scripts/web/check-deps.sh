#!/usr/bin/env bash
# Draws a fill, a colour-keyed blit and a line of text with the browser build of SDL2,
# SDL2_ttf and freetype, run under node, and with Debian's native libraries of the same
# versions: both must draw the same pixels. ./web.sh --check-deps builds the libraries first.
set -euo pipefail
cd "$(dirname "$0")/../.."
. scripts/web/env.sh

font=/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf
out=build-web-check
src=cmake/web/deps-check
mkdir -p "$out"

emcmake cmake -S "$src" -B "$out/wasm" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DORVO_WEB_PREFIX="$ORVO_WEB_PREFIX" -DORVO_CHECK_FONT="$font" >"$out/wasm.log" 2>&1 ||
  { cat "$out/wasm.log" >&2; exit 1; }
cmake --build "$out/wasm" -j 4 >>"$out/wasm.log" 2>&1 || { cat "$out/wasm.log" >&2; exit 1; }
cmake -S "$src" -B "$out/native" -G Ninja -DCMAKE_BUILD_TYPE=Release >"$out/native.log" 2>&1 ||
  { cat "$out/native.log" >&2; exit 1; }
cmake --build "$out/native" -j 4 >>"$out/native.log" 2>&1 || { cat "$out/native.log" >&2; exit 1; }

wasm=$(cd "$out/wasm" && web_node deps_check.js /font.ttf)
native=$("$out/native/deps_check" "$font")
echo "wasm:   $wasm"
echo "native: $native"
if [ "$wasm" != "$native" ]; then
  echo "web deps check: the browser build drew other pixels than the native one" >&2
  exit 1
fi
echo "web deps check: passed"
