#!/usr/bin/env bash
# The screen reader's view of the page from a real client: the stand-in host
# runs on a virtual display (Xvfb) with Qt's AT-SPI bridge on, and
# scripts/atspi_tree.py reads each view's accessibility tree over AT-SPI,
# as a screen reader does, checking names, labels and states. The host, the
# client and the AT-SPI bus launcher share a private session bus started
# here, and the accessibility bus is the launcher's own: nothing reaches the
# machine's buses or its desktop session.
#
# Usage: scripts/atspi-check.sh [build-folder]   (default: build)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
host=$build/connmgr-host
if [ ! -x "$host" ]; then
    echo "atspi-check: $host is not built (bash scripts/build.sh $build)" >&2
    exit 1
fi
# A display of its own. It must not reset when its last client goes: the
# bus launcher leaves the accessibility bus's address on the root window
# (AT_SPI_BUS), where Qt looks for it first, as on a desktop.
if [ -z "${ATSPI_CHECK_ON_XVFB:-}" ]; then
    exec xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" env ATSPI_CHECK_ON_XVFB=1 bash "$0" "$@"
fi

tmp=$(mktemp -d)
started=()
stop_started() {
    local pid
    for pid in "${started[@]}"; do
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
    rm -rf "$tmp"
}
trap stop_started EXIT

# Nothing of the user's: runtime folder, home, settings.
mkdir -m 700 "$tmp/run" "$tmp/home"
export XDG_RUNTIME_DIR=$tmp/run HOME=$tmp/home GSETTINGS_BACKEND=memory
unset DBUS_SESSION_BUS_ADDRESS AT_SPI_BUS_ADDRESS

# The private session bus, then the AT-SPI bus launcher on it.
dbus-daemon --config-file=/usr/share/dbus-1/session.conf --nofork --print-address=3 3>"$tmp/bus-address" \
    2>"$tmp/session-bus.log" &
started+=($!)
for _ in $(seq 100); do
    [ -s "$tmp/bus-address" ] && break
    sleep 0.05
done
DBUS_SESSION_BUS_ADDRESS=$(head -n 1 "$tmp/bus-address")
export DBUS_SESSION_BUS_ADDRESS
/usr/libexec/at-spi-bus-launcher --launch-immediately >"$tmp/atspi-bus.log" 2>&1 &
started+=($!)
launched=""
for _ in $(seq 100); do
    if dbus-send --session --print-reply --dest=org.freedesktop.DBus / org.freedesktop.DBus.NameHasOwner \
        string:org.a11y.Bus 2>/dev/null | grep -q "boolean true"; then
        launched=1
        break
    fi
    sleep 0.05
done
if [ -z "$launched" ]; then
    echo "atspi-check: the AT-SPI bus launcher did not start" >&2
    exit 1
fi

# View name, then the host's options for it.
views=(
    "lte_network --profile lte --tab network"
    "lte_registration --profile lte --tab registration"
    "multimode --profile multimode"
    "multimode_advanced_network --profile multimode --advanced --tab network"
    "multimode_advanced_registration --profile multimode --advanced --tab registration"
    "general --page general"
)
status=0
for entry in "${views[@]}"; do
    read -r name options <<<"$entry"
    mkdir -p "$tmp/data-$name"
    # shellcheck disable=SC2086 # the options are words
    CONNMGR_DATA_DIR=$tmp/data-$name QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 \
        QT_LOGGING_RULES='connmgr.netsetting=false' "$host" $options --lang en >"$tmp/$name.log" 2>&1 &
    pid=$!
    started+=("$pid")
    # Debian's Python, which python3-pyatspi is installed for. Its library
    # warns about the cache interface Qt does not offer: shown on failure.
    if ! /usr/bin/python3 scripts/atspi_tree.py "$name" "$pid" 2>"$tmp/$name.client.log"; then
        status=1
        cat "$tmp/$name.client.log" >&2
    fi
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
done
exit $status
