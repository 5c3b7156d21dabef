#!/usr/bin/env bash
# Every C++ file of the project keeps to .clang-format and opens with its one-line comment
# saying what it is. Run by ./test.sh; `clang-format -i FILE` mends a file it names.
set -euo pipefail
cd "$(dirname "$0")/.."
status=0
mapfile -t files < <(git ls-files '*.cpp' '*.h')
if ! clang-format --dry-run -Werror "${files[@]}" 2>/dev/null; then
  clang-format --dry-run "${files[@]}" 2>&1 | grep -o '^[^:]*' | sort -u | sed 's/^/format: not as .clang-format has it: /'
  status=1
fi
for f in "${files[@]}"; do
  head -n 1 "$f" | grep -q '^// ' || { echo "format: $f does not open with its one-line comment"; status=1; }
done
[ "$status" = 0 ] && echo "format: ${#files[@]} files as .clang-format has them"
exit "$status"
