# Sourced by the browser build's scripts: where the dependencies live and what Debian's
# emscripten needs around it.
# shellcheck shell=bash

# The browser's SDL2, SDL2_ttf and freetype are built once per machine, shared by every
# checkout; ORVO_WEB_DEPS moves them elsewhere.
ORVO_WEB_DEPS=${ORVO_WEB_DEPS:-${XDG_CACHE_HOME:-$HOME/.cache}/orvonew-web}
ORVO_WEB_PREFIX=$ORVO_WEB_DEPS/prefix
export ORVO_WEB_DEPS ORVO_WEB_PREFIX

# Debian's emscripten loads acorn and its friends from Debian's node modules; a node that is
# not Debian's does not look there by itself.
case ":${NODE_PATH:-}:" in
  *:/usr/share/nodejs:*) ;;
  *) export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH} ;;
esac

# Node 18 and later bring a fetch of their own, which sends emscripten's loader down its
# browser path (fetching the .wasm by URL) instead of reading the file.
web_node() {
  node --no-experimental-fetch "$@"
}
