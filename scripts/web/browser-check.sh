#!/usr/bin/env bash
# Loads the browser build's page (./web.sh --no-serve builds it) from a local server in
# Debian's headless Chromium, driven by puppeteer-core, which uses that browser and downloads
# none.
#   scripts/web/browser-check.sh [screenshot.png] [seconds]
#       prints the time to the first frame and the frames a second, paced and unpaced, and
#       leaves a screenshot (web/browser_check.mjs)
#   scripts/web/browser-check.sh --golden [native build folder]
#       the golden recordings in the page against their golden frames and end lines, and
#       recordings made in the page and natively replayed in the other (web/golden_check.mjs)
set -euo pipefail
cd "$(dirname "$0")/../.."

mode=measure
if [ "${1:-}" = "--golden" ]; then
  mode=golden
  native=${2:-build}
else
  shot=${1:-build-web/browser-check.png}
  seconds=${2:-5}
fi

if [ ! -f build-web/index.html ] || [ ! -f build-web/OrvoNew.wasm ]; then
  echo "browser check: no page in build-web/: ./web.sh --no-serve builds it" >&2
  exit 1
fi
if [ "$mode" = golden ] && [ ! -x "$native/OrvoNew" ]; then
  echo "browser check: no native $native/OrvoNew to replay the page's recordings with" >&2
  exit 1
fi
if [ ! -x /usr/bin/chromium ]; then
  sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends chromium
fi
# The browser itself is Debian's: puppeteer-core brings no browser and fetches none. The lock
# file fixes what is installed.
stamp=web/node_modules/.orvo-lock
if [ ! -f "$stamp" ] || ! cmp -s web/package-lock.json "$stamp"; then
  PUPPETEER_SKIP_DOWNLOAD=1 npm ci --prefix web --no-audit --no-fund --silent
  cp web/package-lock.json "$stamp"
fi

port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
python3 -m http.server "$port" --bind 127.0.0.1 --directory build-web >/dev/null 2>&1 &
server=$!
scratch=$(mktemp -d)
trap 'kill "$server" 2>/dev/null || true; rm -rf "$scratch"' EXIT
for _ in $(seq 50); do
  (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null && break
  sleep 0.1
done
if [ "$mode" = golden ]; then
  # Frames that differ are kept beside the page for a look.
  ORVO_GOLDEN_KEEP=build-web/golden-check \
    node web/golden_check.mjs "http://127.0.0.1:$port/" tests/fixtures/replays "$native/OrvoNew" "$scratch"
else
  node web/browser_check.mjs "http://127.0.0.1:$port/" "$shot" "$seconds"
fi
