#!/usr/bin/env bash
# Installs what the build and the tests need on a fresh Debian 12 machine.
# The arguments are those of the build (scripts/test.sh and
# scripts/package.sh pass theirs on): -DNETSETTING_QT_MAJOR=6 among them
# installs Qt 6 as well, for the i386 toolchain its i386 Qt 6 too.
set -euo pipefail
# The platform's own target is 32-bit x86 (cmake/i386-linux-gnu.cmake), so
# the i386 Qt comes too: qttools5-dev:i386 holds the i386 Qt's CMake files
# for the language tools (lrelease itself runs from the native tools), and
# libqt5gui5:i386 brings the offscreen platform the tests run on. Packages
# installed for both architectures are named with their architecture.
native=$(dpkg --print-architecture)
packages=(
    cmake g++ make
    "qtbase5-dev:$native" qttools5-dev-tools "qttools5-dev:$native"
    mobile-broadband-provider-info
    fonts-dejavu-core fonts-wqy-zenhei
    g++-multilib qtbase5-dev:i386 qttools5-dev:i386 libqt5gui5:i386
    # The device library's ModemManager backend: the service's interface
    # files and enumerations, its own client for the tests, and a private
    # bus for them; python3 adds the Qt type annotations to the interface
    # files at build time.
    modemmanager-dev modemmanager dbus-daemon python3
    # Fuzzing (libFuzzer), the configuration schema check, packaging, a
    # display for machines without one, the format and complexity checks.
    clang-14 libclang-rt-14-dev libxml2-utils lintian dpkg-dev fakeroot xvfb
    clang-format clang-tidy
    # The screen reader's view of the page: the accessibility bus and the
    # client library screen readers read it with (scripts/atspi-check.sh).
    at-spi2-core python3-pyatspi
)
qt6=no
i386=no
for argument in "$@"; do
    case $argument in
    -DNETSETTING_QT_MAJOR=6 | -DNETSETTING_QT_MAJOR:STRING=6) qt6=yes ;;
    -DCMAKE_TOOLCHAIN_FILE=*i386-linux-gnu.cmake) i386=yes ;;
    esac
done
if [ $qt6 = yes ]; then
    # qt6-tools-dev has the CMake files of the language tools, qt6-l10n-tools
    # lrelease itself (run from the native tools for i386 too).
    packages+=("qt6-base-dev:$native" "qt6-tools-dev:$native" qt6-l10n-tools)
    [ $i386 = no ] || packages+=(qt6-base-dev:i386 qt6-tools-dev:i386)
fi
installed() {
    [ "$(dpkg-query -W -f='${db:Status-Abbrev}' "$1" 2>/dev/null)" = "ii " ]
}
missing=()
for p in "${packages[@]}"; do
    installed "$p" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    SUDO=""
    [ "$(id -u)" -eq 0 ] || SUDO=sudo
    dpkg --print-foreign-architectures | grep -qx i386 || $SUDO dpkg --add-architecture i386
    $SUDO apt-get update -qq
    # One install step: the i386 packages must match the native ones to the
    # version, so apt may have to upgrade native packages together with them.
    DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq "${missing[@]}"
fi
