#!/usr/bin/env bash
# Installs what is missing and builds OrvoNew for the browser into build-web/ (the page is
# build-web/index.html), then serves it on 127.0.0.1. The browser's SDL2, SDL2_ttf, freetype,
# zlib and libpng are built once from Debian's sources into a cache (ORVO_WEB_DEPS moves it;
# see scripts/web/env.sh); the asset tools run natively, in build/.
#   ./web.sh               builds, then serves the page (ORVO_WEB_PORT, 8080 by default)
#   ./web.sh --no-serve    builds only
#   ./web.sh --check-deps  builds the libraries, then draws with them in wasm under node and
#                          natively, and compares what both drew
set -euo pipefail
cd "$(dirname "$0")"

mode=serve
case "${1:-}" in
  "") ;;
  --no-serve) mode=build ;;
  --check-deps) mode=check ;;
  *) echo "usage: ./web.sh [--no-serve | --check-deps]" >&2; exit 2 ;;
esac

./scripts/install-deps.sh
./scripts/web/install-tools.sh
./scripts/web/build-deps.sh
. scripts/web/env.sh

if [ "$mode" = check ]; then
  exec ./scripts/web/check-deps.sh
fi

# The tools that make the assets are native: a configured build/ is all the browser build
# needs of it (it builds the asset targets there itself).
if [ ! -f build/CMakeCache.txt ]; then
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release
fi
# The page's music player runs on npm packages, their versions fixed in web/music's lock
# file: installed once, and again when the lock file changes. Its checks' packages come too
# (they download no browser).
if [ ! -d web/music/node_modules/js-synthesizer ] ||
  [ web/music/package-lock.json -nt web/music/node_modules/.package-lock.json ]; then
  (cd web/music && PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error)
fi
./scripts/web/build-game.sh

if [ "$mode" = serve ]; then
  port=${ORVO_WEB_PORT:-8080}
  echo "web: the game is at http://127.0.0.1:$port/ (Ctrl+C stops the server)"
  exec python3 -m http.server "$port" --bind 127.0.0.1 --directory build-web
fi
echo "web: built build-web/index.html"
