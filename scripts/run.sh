#!/usr/bin/env bash
# Sets up a fresh machine, builds, and starts the stand-in host application
# with the network-settings plugin. Arguments go to the host application.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh build
exec build/connmgr-host "$@"
