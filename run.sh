#!/usr/bin/env bash
# Installs what is missing, builds OrvoNew (Release) and starts it from its build folder.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build --target OrvoNew
cd build
exec ./OrvoNew "$@"
