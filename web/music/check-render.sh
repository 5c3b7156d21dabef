#!/usr/bin/env bash
# The browser's synthesiser against the game's own: the first seconds of the title tune on the
# cut-down soundfont, rendered natively (tunecapture) and by FluidSynth in WebAssembly under
# node from the packed soundfont the page downloads (check/render-check.mjs), compared sample
# by sample.
#   web/music/check-render.sh [BUILD_DIR] [SECONDS]
# Exits 77 (skipped) when node or the npm packages (npm ci in web/music) are not there.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-$here/../../build}" && pwd)
seconds=${2:-20}

if ! command -v node >/dev/null || [ ! -d "$here/node_modules/js-synthesizer" ]; then
  echo "check-render: skipped, needs node and 'npm ci' in web/music"
  exit 77
fi
for made in tools/sf2subset/tunecapture web-music/Title.sf2 web-music/Title.sf2pack Title.MID; do
  [ -e "$build/$made" ] || cmake --build "$build" --target tunecapture tune_soundfont >/dev/null
done
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
"$build/tools/sf2subset/tunecapture" "$build/web-music/Title.sf2" "$build/Title.MID" "$seconds" "$scratch/native.f32"

# The page downloads the packed form; FluidSynth 2.3, as Debian's, must agree to within
# rounding, and 2.4 is reported for comparison.
node "$here/check/unpack-check.mjs" "$build/web-music/Title.sf2pack" "$build/web-music/Title.sf2"
node "$here/check/render-check.mjs" "$build/web-music/Title.sf2pack" "$build/Title.MID" "$scratch/native.f32" \
  "$seconds" js-synthesizer/externals/libfluidsynth-2.3.0.js 90
node "$here/check/render-check.mjs" "$build/web-music/Title.sf2pack" "$build/Title.MID" "$scratch/native.f32" \
  "$seconds" js-synthesizer/externals/libfluidsynth-2.4.6.js 10
