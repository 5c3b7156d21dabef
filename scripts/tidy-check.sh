#!/usr/bin/env bash
# clang-tidy over every source file of src/ and tools/ with the checks of .clang-tidy, in
# parallel, from the compile database of a configured build (default: build). Run by ./test.sh
# after the Release build, whose generated headers the sources include.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
jobs=${2:-$(nproc)}
if [ ! -f "$build/compile_commands.json" ]; then
  echo "tidy: no $build/compile_commands.json (configure the build first)"; exit 1
fi
runner=$(command -v run-clang-tidy || command -v run-clang-tidy-14 || true)
[ -n "$runner" ] || { echo "tidy: run-clang-tidy not found (Debian's clang-tidy package)"; exit 1; }
start=$(date +%s)
log=$(mktemp)
trap 'rm -f "$log"' EXIT
# The files are chosen by path: the generated resources and the tests are left out.
if "$runner" -p "$build" -j "$jobs" -quiet "^$PWD/(src|tools)/" >"$log" 2>&1; then
  files=$(grep -cE "\"file\": \"$PWD/(src|tools)/" "$build/compile_commands.json" || true)
  echo "tidy: $files files clean in $(( $(date +%s) - start )) s"
else
  sed "s/\x1b\[[0-9;]*m//g" "$log" | grep -E "(warning|error): " | sed "s|^$PWD/||" | sort -u
  echo "tidy: findings above (.clang-tidy says which checks run and why others do not)"
  exit 1
fi
