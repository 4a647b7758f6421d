#!/usr/bin/env bash
# Sets up a fresh machine, builds, and starts the stand-in host application
# with the network-settings plugin. Arguments go to the host application.
# Without a display it says so and renders the Settings page of every card
# profile (of the one the arguments name, if any) to PNG files under the
# build folder instead.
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
# The profile the arguments name (the last one, as the host takes it), if any.
asked_profile() {
    local arg previous="" profile=""
    for arg in "$@"; do
        case $arg in --profile=*) profile=${arg#--profile=} ;; esac
        [ "$previous" = --profile ] && profile=$arg
        previous=$arg
    done
    echo "$profile"
}

if has_display || wants_screenshot "$@"; then
    exec build/connmgr-host "$@"
fi

out=build/run-screenshots
# A profile named in the arguments is rendered alone, else every profile.
asked=$(asked_profile "$@")
if [ -n "$asked" ]; then
    profiles=("$asked")
    what="the card profile $asked"
else
    profiles=(host/sdk/profiles/*.json)
    what="every card profile"
fi
echo "No display: rendering the Settings page of $what to $PWD/$out/ instead (xvfb-run -a build/connmgr-host starts the host on a virtual display)."
mkdir -p "$out"
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
status=0
for profile in "${profiles[@]}"; do
    name=$(basename "$profile" .json)
    choice=()
    [ -n "$asked" ] || choice=(--profile "$name")
    if CONNMGR_DATA_DIR="$data" build/connmgr-host "${choice[@]}" "$@" --screenshot "$out/$name.png" \
        >"$out/$name.log" 2>&1; then
        echo "  $out/$name.png"
    else
        echo "  $name: the host could not render the page (see $out/$name.log)" >&2
        status=1
    fi
done
exit $status
