#!/usr/bin/env bash
# Debian's own ModemManager daemon, in its test mode, driving the simulated
# AT modem (BUILD/sim-at-modem) on a private bus of its own:
# DBUS_SYSTEM_BUS_ADDRESS points at that bus, so nothing reaches the
# machine's own system bus or its ModemManager.
#
#   scripts/real-modemmanager.sh [BUILD] [--profile NAME] [--modems N] [--disabled] -- COMMAND...
#       for example
#       scripts/real-modemmanager.sh build --profile lte -- build/connmgr-host --device modemmanager
#       scripts/real-modemmanager.sh build --profile wcdma -- mmcli -m any
#
# The daemon creates one modem per simulated port (SetProfile with the
# telit plugin); the launcher waits for each on the bus and enables it, as
# a desktop's network manager would (--disabled leaves them disabled), then
# runs COMMAND and stops everything, whatever happens. The daemon's debug
# log is kept in BUILD/real-modemmanager.log.
set -euo pipefail
cd "$(dirname "$0")/.."
dir=build
if [ $# -gt 0 ] && [ "${1#--}" = "$1" ]; then
    dir=$1
    shift
fi
profile=lte
modems=1
enable=1
while [ $# -gt 0 ] && [ "$1" != "--" ]; do
    case $1 in
        --profile) profile=$2; shift 2 ;;
        --modems) modems=$2; shift 2 ;;
        --disabled) enable=0; shift ;;
        *) echo "unknown option $1" >&2; exit 2 ;;
    esac
done
[ "${1:-}" = "--" ] && shift
if [ $# -eq 0 ]; then
    echo "usage: $0 [BUILD] [--profile NAME] [--modems N] [--disabled] -- COMMAND..." >&2
    exit 2
fi

plugin=$(ls /usr/lib/*/ModemManager/libmm-plugin-telit.so 2>/dev/null | head -n 1 || true)
if ! command -v ModemManager >/dev/null || [ -z "$plugin" ]; then
    echo "Debian's ModemManager (package modemmanager) is not installed" >&2
    exit 1
fi
[ -f "$dir/profiles/$profile.json" ] || { echo "no profile $dir/profiles/$profile.json" >&2; exit 2; }

tmp=$(mktemp -d)
pids=()
# The daemon goes first, the bus last (in the reverse order of start).
cleanup() {
    local i
    for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
        kill "${pids[$i]}" 2>/dev/null || true
        wait "${pids[$i]}" 2>/dev/null || true
    done
    rm -rf "$tmp"
}
trap cleanup EXIT

# poll LIMIT_SECONDS COMMAND...: runs COMMAND every 0.1 s until it succeeds.
poll() {
    local limit=$(($1 * 10))
    shift
    for _ in $(seq "$limit"); do
        "$@" >/dev/null 2>&1 && return 0
        sleep 0.1
    done
    return 1
}

# A session-type bus: its default policy lets the daemon own its name.
dbus-daemon --session --nofork --address="unix:path=$tmp/bus" >"$tmp/bus.log" 2>&1 &
pids+=($!)
export DBUS_SYSTEM_BUS_ADDRESS="unix:path=$tmp/bus" DBUS_SESSION_BUS_ADDRESS="unix:path=$tmp/bus"
poll 5 test -S "$tmp/bus"

# The daemon loads only the plugin the modem speaks (and its shared part).
mkdir "$tmp/plugins"
ln -s "$plugin" "$(dirname "$plugin")/libmm-shared-telit.so" "$tmp/plugins/"

ports=()
for i in $(seq 0 $((modems - 1))); do
    port=abstract:connmgr-at-$$-$i
    "$dir/sim-at-modem" --port "$port" --profile "$dir/profiles/$profile.json" \
        --imei "$(printf '4901542032375%02d' "$i")" --control "local.connmgr.AtModem.m$i" >"$tmp/modem-$i.log" 2>&1 &
    pids+=($!)
    ports+=("$port")
done

log=$dir/real-modemmanager.log
# setpriv (util-linux) ends the daemon with this script, however it ends.
setpriv --pdeathsig TERM ModemManager --test-session --test-enable --test-no-udev \
    --test-plugin-dir="$tmp/plugins" --log-level=DEBUG >"$log" 2>&1 &
pids+=($!)
has_owner() {
    dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
        org.freedesktop.DBus.NameHasOwner "string:$1" | grep -q "boolean true"
}
for i in $(seq 0 $((modems - 1))); do
    poll 10 has_owner "local.connmgr.AtModem.m$i" || { echo "the simulated modem $i did not start:" >&2; cat "$tmp/modem-$i.log" >&2; exit 1; }
done
poll 20 has_owner org.freedesktop.ModemManager1 || { echo "ModemManager did not start (see $log)" >&2; exit 1; }

# modem_state INDEX STATE...: the modem's state is one of STATE.
modem_state() {
    local index=$1
    shift
    local state
    state=$(mmcli -m "$index" -K 2>/dev/null | sed -n 's/^modem.generic.state *: *//p')
    for wanted in "$@"; do
        [ "$state" = "$wanted" ] && return 0
    done
    return 1
}
for i in "${!ports[@]}"; do
    dbus-send --session --print-reply --dest=org.freedesktop.ModemManager1 /org/freedesktop/ModemManager1 \
        org.freedesktop.ModemManager1.Test.SetProfile "string:connmgr-$i" string:telit "array:string:${ports[$i]}" \
        >/dev/null
    poll 60 modem_state "$i" disabled enabled searching registered ||
        { echo "ModemManager exported no modem on ${ports[$i]} (see $log)" >&2; exit 1; }
    if [ "$enable" = 1 ]; then
        mmcli -m "$i" -e >/dev/null
        poll 30 modem_state "$i" registered || { echo "modem $i did not register (see $log)" >&2; exit 1; }
    fi
done

status=0
"$@" || status=$?
exit $status
