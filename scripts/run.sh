#!/usr/bin/env bash
# Sets up a fresh machine, builds, and starts the stand-in host application
# with the network-settings plugin. Arguments go to the host application.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh build
if [ ! -x build/connmgr-host ]; then
    echo "build/connmgr-host was not built (host/app has no sources yet)" >&2
    exit 1
fi
exec build/connmgr-host "$@"
