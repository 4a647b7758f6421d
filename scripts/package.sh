#!/usr/bin/env bash
# Builds the Debian packages from the build folder $1 (default: build;
# further arguments go to cmake, e.g. the i386 toolchain), checks them with
# lintian (no errors allowed), installs them into a scratch root, checks that
# every language file and every manual page is there and the shipped
# customisation file passes the installed checker and schema, and renders the
# Settings page of every card profile with the installed host.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh "$@"
dir=${1:-build}
shift || true
bash scripts/build.sh "$dir" -DCMAKE_INSTALL_PREFIX=/usr "$@" >/dev/null
rm -rf "$dir/packages"
(cd "$dir" && cpack -G DEB >/dev/null)
debs=("$dir"/packages/*.deb)
echo "Packages: ${debs[*]}"

if ! report=$(lintian --fail-on error "${debs[@]}" 2>&1); then
    echo "$report" >&2
    echo "lintian reports errors" >&2
    exit 1
fi
report=$(echo "$report" | grep -v "running with root privileges" || true)
[ -z "$report" ] || echo "$report" | sed 's/^/  lintian: /'

# The platform package suggests ModemManager, which --device modemmanager
# drives.
for deb in "${debs[@]}"; do
    if [[ "$(dpkg-deb -f "$deb" Package)" == connmgr-standin-platform* ]] \
        && ! dpkg-deb -f "$deb" Suggests | grep -qw modemmanager; then
        echo "$deb does not suggest modemmanager" >&2
        exit 1
    fi
done

# The dependencies are met by Debian's packages that scripts/setup.sh
# installs: apt would install nothing but the packages themselves.
others=$(apt-get -s install "${debs[@]/#/./}" | awk '/^Inst /{sub(/:.*/, "", $2); print $2}' \
    | grep -vxE 'connmgr-(standin-platform|netsetting-plugin)(-qt6)?' || true)
if [ -n "$others" ]; then
    echo "the packages need more than is installed: $others" >&2
    exit 1
fi

root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
for deb in "${debs[@]}"; do
    dpkg-deb -x "$deb" "$root"
done
source_tree=$(pwd -P)
if grep -rlF "$source_tree" "$root"; then
    echo "installed files name the build machine's source tree" >&2
    exit 1
fi

# Every compiled language file is installed (a missing one would only show
# text keys on the page).
host_dir=$(echo "$root"/usr/lib/*/connmgr)
for qm in "$dir"/translations/*.qm; do
    if [ ! -f "$host_dir/translations/$(basename "$qm")" ]; then
        echo "the packages do not install $(basename "$qm")" >&2
        exit 1
    fi
done

# Every program on the PATH has its manual page.
for program in "$root"/usr/bin/*; do
    if [ ! -f "$root/usr/share/man/man1/$(basename "$program").1.gz" ]; then
        echo "the packages install no manual page for $(basename "$program")" >&2
        exit 1
    fi
done

# The shipped customisation file passes the installed checker, started
# from the PATH as a user does, and the schema.
plugin_dir=$host_dir/plugins/NetSettingPlugin
"$root/usr/bin/netsetting-config-check" --strict >/dev/null
xmllint --noout --schema "$plugin_dir/NetSettingConfig.xsd" "$plugin_dir/NetSettingConfig.xml" 2>/dev/null

host="$root/usr/bin/connmgr-host"
shots="$dir/packages/screenshots"
mkdir -p "$shots"
export CONNMGR_DATA_DIR="$root/data" QT_QPA_PLATFORM=offscreen
# Every profile of the source tree, so that one the packages lack fails.
for profile in host/sdk/profiles/*.json; do
    name=$(basename "$profile" .json)
    if ! "$host" --profile "$name" --screenshot "$shots/$name.png" >"$shots/$name.log" 2>&1 \
        || [ ! -s "$shots/$name.png" ]; then
        tail -5 "$shots/$name.log" >&2
        echo "the installed host rendered no page for $name" >&2
        exit 1
    fi
    echo "  installed host rendered $shots/$name.png"
done
