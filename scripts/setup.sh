#!/usr/bin/env bash
# Installs the Debian packages Velmora needs to build and test, when any is missing.
set -euo pipefail

packages=(cmake g++ make qt6-base-dev libqt6svg6 libicu-dev libgtest-dev rsync util-linux
    xvfb openbox xdotool x11-utils ccache poppler-utils dbus-daemon libglib2.0-dev
    man-db groff-base dpkg-dev file desktop-file-utils appstream openssh-client openssh-server)
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
echo "Installing: ${missing[*]}"
$sudo apt-get update
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}"
