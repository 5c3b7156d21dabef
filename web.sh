#!/usr/bin/env bash
# Installs what is missing and builds OrvoNew for the browser. The browser's SDL2, SDL2_ttf and
# freetype are built once from Debian's sources into a cache (ORVO_WEB_DEPS moves it; see
# scripts/web/env.sh).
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

echo "web: dependencies ready in $ORVO_WEB_PREFIX; the game's browser build (build-web/) comes next, so there is no page to build or serve yet"
