#!/usr/bin/env bash
# Sets up a fresh machine, builds, and starts the stand-in host application
# with the network-settings plugin. Arguments go to the host application.
# Without a display it says so and renders the Settings page of every card
# profile to PNG files under the build folder instead.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh build

has_display() {
    [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ] || [ -n "${QT_QPA_PLATFORM:-}" ]
}
wants_screenshot() {
    local arg
    for arg in "$@"; do
        case $arg in --screenshot|--screenshot=*|--panel-screenshot|--panel-screenshot=*|--help|-h) return 0 ;; esac
    done
    return 1
}

if has_display || wants_screenshot "$@"; then
    exec build/connmgr-host "$@"
fi

out=build/run-screenshots
echo "No display: rendering the Settings page of every card profile to $PWD/$out/ instead (xvfb-run -a build/connmgr-host starts the host on a virtual display)."
mkdir -p "$out"
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
status=0
for profile in host/sdk/profiles/*.json; do
    name=$(basename "$profile" .json)
    if CONNMGR_DATA_DIR="$data" build/connmgr-host --profile "$name" "$@" --screenshot "$out/$name.png" \
        >"$out/$name.log" 2>&1; then
        echo "  $out/$name.png"
    else
        echo "  $name: the host could not render the page (see $out/$name.log)" >&2
        status=1
    fi
done
exit $status
