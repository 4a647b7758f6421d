#!/usr/bin/env bash
# Fails when a C++ file of the tree is off the project's .clang-format, and
# lists the files. With --fix it formats them instead.
#
#     bash scripts/format-check.sh [--fix]
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
mapfile -t files < <(git ls-files '*.cpp' '*.h')
if [ "${1:-}" = "--fix" ]; then
    clang-format -i "${files[@]}"
    exit 0
fi
off=()
for f in "${files[@]}"; do
    clang-format --dry-run -Werror "$f" 2>/dev/null || off+=("$f")
done
if [ ${#off[@]} -gt 0 ]; then
    echo "format-check: ${#off[@]} file(s) off .clang-format (bash scripts/format-check.sh --fix):"
    printf '    %s\n' "${off[@]}"
    exit 1
fi
echo "format-check: ${#files[@]} files follow .clang-format"
