#!/usr/bin/env bash
# Configures and builds into the folder given as $1 (default: build); further
# arguments go to cmake. The job count comes from JOBS, else from
# CMAKE_BUILD_PARALLEL_LEVEL, else every core.
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${1:-build}
shift || true
jobs=${JOBS:-${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}}
cmake -S . -B "$dir" "$@" >/dev/null
cmake --build "$dir" -j"$jobs"
