#!/usr/bin/env bash
# Checks that dpkg keeps the packages of the two Qt majors apart, from two
# folders that scripts/package.sh has filled (default: build, the Qt 5 build,
# and build-qt6):
#   scripts/package-majors.sh [QT5_FOLDER] [QT6_FOLDER]
# In a scratch dpkg database that knows the machine's installed packages,
# the packages of one major install together, and neither package of the
# other major installs beside them. Then the installed host of each major,
# given the other major's plugin file as the packages would lay it out,
# refuses it with one line naming both Qt versions.
set -euo pipefail
cd "$(dirname "$0")/.."
qt5=${1:-build}/packages
qt6=${2:-build-qt6}/packages
deb() { # deb FOLDER PACKAGE: the package's file in the folder
    local file
    for file in "$1"/*.deb; do
        [ "$(dpkg-deb -f "$file" Package)" = "$2" ] && echo "$file" && return
    done
    echo "no package $2 in $1" >&2
    return 1
}
platform5=$(deb "$qt5" connmgr-standin-platform)
plugin5=$(deb "$qt5" connmgr-netsetting-plugin)
platform6=$(deb "$qt6" connmgr-standin-platform-qt6)
plugin6=$(deb "$qt6" connmgr-netsetting-plugin-qt6)

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
# dpkg_in NAME ARGS...: dpkg on the scratch database NAME, its files in
# NAME's own root.
dpkg_in() {
    local name=$1
    shift
    dpkg --admindir="$scratch/$name/admin" --instdir="$scratch/$name/root" --no-triggers --force-not-root "$@"
}
fresh() {
    mkdir -p "$scratch/$1/admin/info" "$scratch/$1/admin/updates" "$scratch/$1/admin/triggers" "$scratch/$1/root"
    cp /var/lib/dpkg/status "$scratch/$1/admin/status"
    touch "$scratch/$1/admin/available"
}
installed() {
    [ "$(dpkg-query --admindir="$scratch/$1/admin" -W -f='${db:Status-Abbrev}' "$2" 2>/dev/null)" = "ii " ]
}
refused() { # refused NAME DEB PACKAGE: dpkg installs nothing of DEB
    local log=$scratch/$1.log
    if dpkg_in "$1" -i "$2" >"$log" 2>&1 || installed "$1" "$3"; then
        cat "$log" >&2
        echo "dpkg installed $3 beside the other major's packages" >&2
        exit 1
    fi
    echo "  dpkg refused $3 beside the other major's packages: $(grep -m1 -E 'conflict|depend' "$log" | sed 's/^ *//')"
}
for major in 5 6; do
    if [ $major = 5 ]; then
        own=("$platform5" "$plugin5") other=("$platform6" "$plugin6")
    else
        own=("$platform6" "$plugin6") other=("$platform5" "$plugin5")
    fi
    fresh qt$major
    dpkg_in qt$major -i "${own[@]}" >"$scratch/qt$major.log" 2>&1 || {
        cat "$scratch/qt$major.log" >&2
        exit 1
    }
    echo "  dpkg installed the Qt $major packages"
    for file in "${other[@]}"; do
        refused qt$major "$file" "$(dpkg-deb -f "$file" Package)"
    done
done

# The other major's plugin file, laid out by hand beside a host (as a forced
# install would leave it): the host refuses it and says why.
export QT_QPA_PLATFORM=offscreen
for pair in "$platform5 $plugin6 5 6" "$platform6 $plugin5 6 5"; do
    read -r platform plugin host_major plugin_major <<<"$pair"
    root=$scratch/mixed-$host_major
    dpkg-deb -x "$platform" "$root"
    dpkg-deb -x "$plugin" "$root"
    status=0
    output=$(CONNMGR_DATA_DIR="$root/data" "$root/usr/bin/connmgr-host" --screenshot "$root/page.png" 2>&1) \
        || status=$?
    line=$(echo "$output" | grep "libNetSettingPlugin.so" || true)
    if [ "$status" != 1 ] || [ "$(echo "$line" | wc -l)" != 1 ] \
        || ! echo "$line" | grep -q "built with Qt $plugin_major\..*this host runs Qt $host_major\."; then
        echo "$output" >&2
        echo "the Qt $host_major host did not refuse the Qt $plugin_major plugin in one line (status $status)" >&2
        exit 1
    fi
    echo "  Qt $host_major host: $line"
done
