#!/usr/bin/env bash
# The game's page with its music in headless Chromium: served from the browser build's folder
# on 127.0.0.1, silent until a click or key, then the title tune; prints what the page
# downloaded (check/game-page-check.mjs).
#   web/music/check-game-page.sh [WEB_BUILD_DIR]
# Exits 77 (skipped) when node, the npm packages (npm ci in web/music), chromium or the built
# page are missing; with ORVO_WEB_CHECKS_REQUIRED=1 a missing piece fails instead.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
web=${1:-$here/../../build-web}

missing() {
  if [ "${ORVO_WEB_CHECKS_REQUIRED:-}" = 1 ]; then
    echo "check-game-page: failed, $1" >&2
    exit 1
  fi
  echo "check-game-page: skipped, $1"
  exit 77
}
command -v node >/dev/null || missing "needs node"
[ -d "$here/node_modules/puppeteer-core" ] || missing "needs 'npm ci' in web/music"
[ -x "${ORVO_CHROMIUM:-/usr/bin/chromium}" ] || missing "needs Debian's chromium"
[ -f "$web/index.html" ] && [ -f "$web/OrvoNew.wasm" ] && [ -f "$web/music/orvo-music.js" ] ||
  missing "no page with its music in $web (./web.sh --no-serve builds it)"

node "$here/check/game-page-check.mjs" "$web"
