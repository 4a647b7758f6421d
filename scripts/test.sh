#!/usr/bin/env bash
# Sets up a fresh machine, builds and runs the whole test suite, the tests on
# Debian's ModemManager daemon (label mm-daemon) included. JOBS (or
# CMAKE_BUILD_PARALLEL_LEVEL) sets the job count of the build and the tests;
# CTEST_ARGS adds arguments of ctest, e.g. CTEST_ARGS='-LE mm-daemon' leaves
# the daemon's tests out (CI runs them as a stage of their own).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh "$@"
dir=${1:-build}
shift || true
bash scripts/build.sh "$dir" "$@"
cd "$dir"
QT_QPA_PLATFORM=offscreen ctest --output-on-failure ${CTEST_ARGS:-} -j"${JOBS:-${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}}"
