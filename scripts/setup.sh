#!/usr/bin/env bash
# Installs what the build and the tests need on a fresh Debian 12 machine.
set -euo pipefail
packages=(
    cmake g++ make
    qtbase5-dev qttools5-dev-tools qttools5-dev
    mobile-broadband-provider-info
    fonts-dejavu-core fonts-wqy-zenhei
)
missing=()
for p in "${packages[@]}"; do
    dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    SUDO=""
    [ "$(id -u)" -eq 0 ] || SUDO=sudo
    $SUDO apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq "${missing[@]}"
fi
