#!/usr/bin/env bash
# Installs what is missing, builds OrvoNew and orvotool (Release) and starts the game from its
# build folder. Arguments go to the game; the files and folders of --data, --record, --replay
# and --shots may be given relative to where you are.
set -euo pipefail
here=$PWD
args=()
while [ $# -gt 0 ]; do
  case "$1" in
    --data | --record | --replay | --shots)
      args+=("$1"); shift; [ $# -gt 0 ] && { args+=("$(cd "$here" && realpath -m -- "$1")"); shift; } ;;
    --data=* | --record=* | --replay=* | --shots=*)
      args+=("${1%%=*}=$(cd "$here" && realpath -m -- "${1#*=}")"); shift ;;
    *) args+=("$1"); shift ;;
  esac
done
cd "$(dirname "$0")"
./scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build --target OrvoNew orvotool
cd build
exec ./OrvoNew "${args[@]}"
