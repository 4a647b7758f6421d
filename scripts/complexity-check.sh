#!/usr/bin/env bash
# Lists every function in src/ and host/ whose cognitive complexity is above
# 25 (clang-tidy's readability-function-cognitive-complexity, nothing else)
# and fails when there is one. It builds the folder given (default: build;
# further arguments go to cmake) and checks each source file with that
# folder's compile_commands.json, so generated headers are there; the
# headers of src/ and host/ are checked where the sources include them.
# JOBS (or CMAKE_BUILD_PARALLEL_LEVEL) sets how many files are checked at
# once; the default is every core.
#
#     bash scripts/complexity-check.sh [BUILD [cmake options]]
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh "$@"
dir=${1:-build}
shift || true
jobs=${JOBS:-${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}}
threshold=25

mkdir -p "$dir"
if ! bash scripts/build.sh "$dir" "$@" >"$dir/complexity-build.log" 2>&1; then
    cat "$dir/complexity-build.log" >&2
    echo "complexity-check: build failed, log in $dir/complexity-build.log" >&2
    exit 1
fi

root=$PWD
mapfile -t files < <(python3 - "$dir/compile_commands.json" "$root" <<'PY'
import json, sys
root = sys.argv[2] + "/"
files = {entry["file"] for entry in json.load(open(sys.argv[1]))}
print("\n".join(sorted(f for f in files if f.startswith((root + "src/", root + "host/")))))
PY
)

report=$(mktemp)
trap 'rm -f "$report"' EXIT
config="{CheckOptions: [{key: readability-function-cognitive-complexity.Threshold, value: $threshold}]}"
if ! printf '%s\n' "${files[@]}" | xargs -P "$jobs" -n 2 clang-tidy -p "$dir" --quiet \
    --checks='-*,readability-function-cognitive-complexity' --config="$config" \
    --header-filter="^$root/(src|host)/" --extra-arg=-Wno-unknown-warning-option >"$report" 2>/dev/null; then
    grep -E "error:" "$report" >&2 || true
    echo "complexity-check: clang-tidy failed on a file (above)" >&2
    exit 1
fi
# A header's function is reported once per source that includes it.
mapfile -t offenders < <(grep -E "warning: function .* has cognitive complexity" "$report" \
    | sed -E "s|^$root/||; s|:[0-9]+: warning: |: |; s| \[readability-function-cognitive-complexity\]$||" | sort -u)
if [ ${#offenders[@]} -gt 0 ]; then
    echo "complexity-check: ${#offenders[@]} function(s) above $threshold:"
    printf '    %s\n' "${offenders[@]}"
    exit 1
fi
echo "complexity-check: no function above $threshold in src/ and host/ (${#files[@]} files)"
