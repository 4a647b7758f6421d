#!/usr/bin/env bash
# The host on the ModemManager backend against the fake modem service, on a
# private bus of its own: DBUS_SYSTEM_BUS_ADDRESS points at that bus, so
# nothing reaches the machine's own system bus or its ModemManager.
#
#   scripts/fake-modem.sh [BUILD] [--profile NAME] -- COMMAND...
#       runs COMMAND beside the fake, for example
#       scripts/fake-modem.sh build -- build/connmgr-host --device modemmanager
#       scripts/fake-modem.sh build --profile cdma -- mmcli -m any
#   scripts/fake-modem.sh [BUILD]
#       renders, for every card profile, each tab of the Settings page and
#       the device panel with --device modemmanager to PNG files under
#       BUILD/fake-modem-screenshots; fails when a page is missing or the
#       host's output has a CRITICAL line or a device library warning.
set -euo pipefail
cd "$(dirname "$0")/.."
dir=build
if [ $# -gt 0 ] && [ "$1" != "--" ] && [ "$1" != "--profile" ]; then
    dir=$1
    shift
fi
profile=lte
if [ "${1:-}" = "--profile" ]; then
    profile=$2
    shift 2
fi
[ "${1:-}" = "--" ] && shift

tmp=$(mktemp -d)
daemon=
fake=
stop() {
    if [ -n "$1" ]; then
        kill "$1" 2>/dev/null || true
        wait "$1" 2>/dev/null || true
    fi
}
stop_fake() {
    stop "$fake"
    fake=
}
cleanup() {
    stop_fake
    stop "$daemon"
    rm -rf "$tmp"
}
trap cleanup EXIT

# A session-type bus: its default policy lets the fake own the service name.
dbus-daemon --session --nofork --address="unix:path=$tmp/bus" --print-address=1 >"$tmp/address" 2>"$tmp/daemon.log" &
daemon=$!
for _ in $(seq 50); do [ -s "$tmp/address" ] && break; sleep 0.1; done
export DBUS_SYSTEM_BUS_ADDRESS="unix:path=$tmp/bus"

start_fake() {
    stop_fake
    "$dir/fake-modemmanager" --profile "$1" >"$tmp/fake-$1.log" 2>&1 &
    fake=$!
    for _ in $(seq 100); do
        if dbus-send --system --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
            org.freedesktop.DBus.NameHasOwner string:org.freedesktop.ModemManager1 2>/dev/null | grep -q "boolean true"; then
            return 0
        fi
        sleep 0.1
    done
    echo "the fake modem service did not start with profile $1:" >&2
    cat "$tmp/fake-$1.log" >&2
    return 1
}

if [ $# -gt 0 ]; then
    start_fake "$profile"
    status=0
    "$@" || status=$?
    exit $status
fi

out=$dir/fake-modem-screenshots
rm -rf "$out"
mkdir -p "$out"
export QT_QPA_PLATFORM=offscreen CONNMGR_LANG=en CONNMGR_DATA_DIR="$tmp/data"
status=0
render() {
    local name=$1
    shift
    if "$dir/connmgr-host" --device modemmanager "$@" >"$out/$name.log" 2>&1 && [ -s "$out/$name.png" ] \
        && ! grep -E "CRITICAL|device library: .*(failed|missing|wrong type)" "$out/$name.log" >&2; then
        echo "  $out/$name.png"
    else
        echo "  $name: the host on the fake modem service rendered no clean page (see $out/$name.log)" >&2
        status=1
    fi
}
for file in host/sdk/profiles/*.json; do
    name=$(basename "$file" .json)
    start_fake "$name"
    case $name in
        cdma) tabs=(cdma) ;;
        multimode) tabs=(mode) ;;
        *) tabs=(network registration) ;;
    esac
    for tab in "${tabs[@]}"; do
        render "${name}_$tab" --tab "$tab" --screenshot "$out/${name}_$tab.png"
    done
    if [ "$name" = multimode ]; then
        render "${name}_advanced" --advanced --tab network --screenshot "$out/${name}_advanced.png"
    fi
    render "${name}_panel" --panel-screenshot "$out/${name}_panel.png"
done
exit $status
