#!/usr/bin/env bash
# Loads the browser build's page (./web.sh --no-serve builds it) from a local server in
# Debian's headless Chromium, driven by puppeteer-core, which uses that browser and downloads
# none: prints the time to the first frame and the frames a second, and leaves a screenshot.
#   scripts/web/browser-check.sh [screenshot.png] [seconds]
set -euo pipefail
cd "$(dirname "$0")/../.."
shot=${1:-build-web/browser-check.png}
seconds=${2:-5}

if [ ! -f build-web/index.html ] || [ ! -f build-web/OrvoNew.wasm ]; then
  echo "browser check: no page in build-web/: ./web.sh --no-serve builds it" >&2
  exit 1
fi
if [ ! -x /usr/bin/chromium ]; then
  sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends chromium
fi
# The browser itself is Debian's: puppeteer-core brings no browser and fetches none.
if [ ! -d web/node_modules/puppeteer-core ]; then
  PUPPETEER_SKIP_DOWNLOAD=1 npm install --prefix web --no-audit --no-fund --silent
fi

port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
python3 -m http.server "$port" --bind 127.0.0.1 --directory build-web >/dev/null 2>&1 &
server=$!
trap 'kill "$server" 2>/dev/null || true' EXIT
for _ in $(seq 50); do
  (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null && break
  sleep 0.1
done
node web/browser_check.mjs "http://127.0.0.1:$port/" "$shot" "$seconds"
