#!/usr/bin/env bash
# Builds the libFuzzer targets of fuzz/ with clang into their own folder
# (FUZZ_DIR, default build-fuzz) and runs each for SECONDS (default 600),
# as many at once as there are jobs (JOBS, default every core).
# Any crash, leak, time-out or out-of-memory fails the run; the input that
# caused it is left in <folder>/fuzz/artifacts/. What the runs learn stays in
# <folder>/fuzz/corpus/, so a later run goes on from there.
#
#     bash scripts/fuzz.sh [SECONDS]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-600}
dir=${FUZZ_DIR:-build-fuzz}
jobs=${JOBS:-${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}}
bash scripts/setup.sh
CC=clang-14 CXX=clang++-14 cmake -S . -B "$dir" -DNETSETTING_FUZZ=ON -DNETSETTING_WERROR=ON -DNETSETTING_BUILD_TESTS=OFF \
    -DNETSETTING_BUILD_BENCH=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$dir" -j"$jobs" --target fuzz_config_reader fuzz_operator_data fuzz_mm_mapping

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}

# run TARGET MAX_LEN [OPTION|SEED_FOLDER...]: starts from the repository's
# corpus of the target and the seed folders; what the run adds goes to the
# build folder's corpus. The run's log is <folder>/fuzz/TARGET.log.
run() {
    local target=$1 max_len=$2
    shift 2
    local corpus="$dir/fuzz/corpus/$target" artifacts="$dir/fuzz/artifacts" log="$dir/fuzz/$target.log"
    mkdir -p "$corpus" "$artifacts"
    echo "fuzz: $target for ${seconds}s"
    if "$dir/fuzz/$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len="$max_len" \
        -print_final_stats=1 -artifact_prefix="$artifacts/$target-" "$corpus" "fuzz/corpus/${target#fuzz_}" "$@" \
        >"$log" 2>&1; then
        grep -E '^(stat::number_of_executed_units|stat::peak_rss_mb|Done )' "$log" || true
        return 0
    fi
    grep -v '^#[0-9]' "$log" | tail -n 80 >&2
    echo "fuzz: $target failed; the input is in $artifacts/, the log in $log" >&2
    return 1
}

# launch TARGET ...: runs `run TARGET ...` in the background, as many at
# once as there are jobs; a failed run fails the script once all ended.
status=0
running=0
launch() {
    if [ "$running" -ge "$jobs" ]; then
        wait -n || status=1
        running=$((running - 1))
    fi
    run "$@" &
    running=$((running + 1))
}

# A configuration file is a few kilobytes; an operator input is its first
# byte, a whole search record and 32 SIM records; a modem's properties and
# a scan get room for a thousand bands or networks.
launch fuzz_config_reader 32768 -dict=fuzz/config_reader.dict plugins/NetSettingPlugin tests/data/config-check
launch fuzz_operator_data $((1 + 2968 + 32 * 784))
launch fuzz_mm_mapping 65536
while [ "$running" -gt 0 ]; do
    wait -n || status=1
    running=$((running - 1))
done
exit "$status"
