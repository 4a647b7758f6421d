#!/usr/bin/env bash
# Sets up a fresh machine, builds and runs the whole test suite but the tests
# on Debian's ModemManager daemon (label mm-daemon, scripts/test-mm-daemon.sh
# runs them). JOBS (or CMAKE_BUILD_PARALLEL_LEVEL) sets the job count of the
# build and the tests.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
dir=${1:-build}
shift || true
bash scripts/build.sh "$dir" "$@"
cd "$dir"
QT_QPA_PLATFORM=offscreen ctest --output-on-failure -LE mm-daemon -j"${JOBS:-${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}}"
