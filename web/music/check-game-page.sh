#!/usr/bin/env bash
# The game's page with its music in headless Chromium: served from the browser build's folder
# on 127.0.0.1, silent until a click, then the title tune (check/game-page-check.mjs).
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

port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
python3 -m http.server "$port" --bind 127.0.0.1 --directory "$web" >/dev/null 2>&1 &
server=$!
trap 'kill "$server" 2>/dev/null || true' EXIT
for _ in $(seq 50); do
  (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null && break
  sleep 0.1
done
node "$here/check/game-page-check.mjs" "http://127.0.0.1:$port/"
