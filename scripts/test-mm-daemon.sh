#!/usr/bin/env bash
# Sets up a fresh machine, builds and runs the tests on Debian's own
# ModemManager daemon (ctest label mm-daemon): the daemon in its test mode on
# a private bus, driving the simulated AT modem. A machine without the
# daemon fails them. JOBS (or CMAKE_BUILD_PARALLEL_LEVEL) sets the job count.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh "$@"
dir=${1:-build}
shift || true
bash scripts/build.sh "$dir" "$@"
cd "$dir"
QT_QPA_PLATFORM=offscreen ctest --output-on-failure -L mm-daemon -j"${JOBS:-${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}}"
