#!/usr/bin/env bash
# Puts what the page loads for its music into one folder: the browser's tune player, the
# synthesiser (js-synthesizer and FluidSynth in WebAssembly, from the npm packages recorded
# in package-lock.json), the soundfont cut for the title tune and the licences they come with.
# Nothing is fetched when the page loads: it serves these files itself.
#   web/music/stage.sh OUT_DIR [BUILD_DIR]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
out=${1:?usage: web/music/stage.sh OUT_DIR [BUILD_DIR]}
build=$(cd "${2:-$here/../../build}" && pwd)

if [ ! -d "$here/node_modules/js-synthesizer" ]; then
  (cd "$here" && npm ci --no-audit --no-fund --loglevel=error)
fi
[ -e "$build/web-music/Title.sf2pack" ] || cmake --build "$build" --target tune_soundfont >/dev/null

mkdir -p "$out"
synth="$here/node_modules/js-synthesizer"
cp "$here"/orvo-music.js "$here"/midi-file.js "$here"/tune-player.js "$here"/synth-settings.js \
  "$here"/soundfont-pack.js "$here"/orvo-music-worklet.js "$out/"
cp "$synth/dist/js-synthesizer.worklet.min.js" "$synth/externals/libfluidsynth-2.3.0.js" "$out/"
cp "$build/web-music/Title.sf2pack" "$out/"
cp "$here/../LICENSES.md" "$out/"
cp "$synth/LICENSE" "$out/LICENSE.js-synthesizer.txt"
cp "$synth/externals/LICENSE.fluidsynth.txt" "$out/LICENSE.fluidsynth.txt"
