#!/usr/bin/env bash
# Installs the Debian packages the browser build needs, if missing, and makes Debian's source
# packages reachable: the browser's SDL2, SDL2_ttf and freetype are built from them. fonttools
# cuts the page's font down; googletest is the source the tests' wasm build compiles.
#   scripts/web/install-tools.sh [--checks]
set -euo pipefail

packages=(emscripten cmake ninja-build dpkg-dev fonts-dejavu-core fonttools googletest)
# --checks: also the browser the page's checks drive (puppeteer-core downloads none).
[ "${1:-}" = --checks ] && packages+=(chromium)

if [ "$(id -u)" -eq 0 ]; then
  sudo_cmd=()
else
  sudo_cmd=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
# npm installs the page's music player; a node from elsewhere brings its own npm, which
# Debian's package would clash with, so only a machine with none gets Debian's.
command -v npm >/dev/null || missing+=(npm)
updated=0
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  "${sudo_cmd[@]}" apt-get update -qq
  updated=1
  "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# Source lines: when none is set up, each binary line gets its source twin in a file of our
# own, so the machine's own mirrors serve the sources and the system's files stay as they were.
has_sources() {
  grep -rqsE '^[[:space:]]*deb-src[[:space:]]' /etc/apt/sources.list /etc/apt/sources.list.d/*.list ||
    grep -rqsiE '^Types:.*deb-src' /etc/apt/sources.list.d/*.sources
}
if ! has_sources; then
  echo "Adding the Debian source lines apt-get source needs"
  list=$(mktemp)
  cat /etc/apt/sources.list /etc/apt/sources.list.d/*.list 2>/dev/null |
    sed -nE 's/^[[:space:]]*deb[[:space:]]/deb-src /p' >"$list" || true
  if [ -s "$list" ]; then
    "${sudo_cmd[@]}" install -m 644 "$list" /etc/apt/sources.list.d/orvonew-sources.list
  fi
  stanzas=$(mktemp)
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -e "$f" ] || continue
    sed -E 's/^(Types:[[:space:]]*)deb[[:space:]]*$/\1deb-src/I' "$f" >>"$stanzas"
    echo >>"$stanzas"
  done
  if grep -qiE '^Types:[[:space:]]*deb-src' "$stanzas"; then
    "${sudo_cmd[@]}" install -m 644 "$stanzas" /etc/apt/sources.list.d/orvonew-sources.sources
  fi
  rm -f "$list" "$stanzas"
  updated=0
fi
if [ "$updated" = 0 ] && ! apt-cache showsrc libsdl2 2>/dev/null | grep -q '^Package:'; then
  "${sudo_cmd[@]}" apt-get update -qq
fi
