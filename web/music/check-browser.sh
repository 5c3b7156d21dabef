#!/usr/bin/env bash
# The music module in headless Chromium: the staged files served on 127.0.0.1, the tune held
# until a click, then heard, and an offline render in the page against the native one.
#   web/music/check-browser.sh [BUILD_DIR] [SECONDS]
# Exits 77 (skipped) when node, the npm packages (npm ci in web/music) or chromium are missing.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-$here/../../build}" && pwd)
seconds=${2:-10}

if ! command -v node >/dev/null || [ ! -d "$here/node_modules/puppeteer-core" ] || [ ! -x /usr/bin/chromium ]; then
  echo "check-browser: skipped, needs node, 'npm ci' in web/music and Debian's chromium"
  exit 77
fi
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
"$here/stage.sh" "$scratch/music" "$build"
"$build/tools/sf2subset/tunecapture" "$build/web-music/Title.sf2" "$build/Title.MID" "$seconds" "$scratch/native.f32"
node "$here/check/browser-check.mjs" "$scratch/music" "$build/Title.MID" "$scratch/native.f32" "$seconds"
