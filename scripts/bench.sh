#!/usr/bin/env bash
# Builds the benchmark programs under bench/ and runs each; every line they
# print gives this project's figure, its floor and the ratio (minimum and
# median over the runs, the two sides interleaved). Arguments go to every
# program: --runs N (default 25), --quick (one run each, as CI does: it
# checks that they work, not their times), --only TEXT.
#
# BENCH_DIR names the build folder (default build-bench, a Release build
# without the tests). JOBS sets the build's job count. The build's log is
# kept in BENCH_DIR/bench-build.log and printed only when the build fails.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
dir=${BENCH_DIR:-build-bench}
options=()
if [ "$dir" = build-bench ]; then
    options=(-DCMAKE_BUILD_TYPE=Release -DNETSETTING_BUILD_TESTS=OFF)
fi
# The build's log goes to a file; it is printed only when the build fails,
# so the figures are all the run prints.
mkdir -p "$dir"
if ! bash scripts/build.sh "$dir" "${options[@]}" >"$dir/bench-build.log" 2>&1; then
    cat "$dir/bench-build.log" >&2
    echo "bench: build failed, log in $dir/bench-build.log" >&2
    exit 1
fi

echo "$(date -u '+%Y-%m-%d %H:%M UTC'), $(nproc) cores ($(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ //')), load average $(cut -d' ' -f1-3 /proc/loadavg)"
for program in bench_config_load bench_config_check bench_page bench_plugin_load bench_screenshot; do
    echo "== $program"
    "$dir/bench/$program" "$@"
done
