#!/bin/sh
# Runs a test program as the unprivileged user "nobody" when started as root (root reads every
# folder, so permission errors cannot be tested as root). The program is copied to a folder that
# nobody can reach, since the build tree may lie under a private home folder.
set -eu
program=$1
shift
if [ "$(id -u)" -ne 0 ]; then
    exec "$program" "$@"
fi
dir=$(mktemp -d /tmp/velmora-unprivileged-XXXXXX)
trap 'rm -rf "$dir"' EXIT
cp "$program" "$dir/"
chmod 755 "$dir" "$dir/$(basename "$program")"
# Programs the tests start, ":"-separated, go beside it.
if [ -n "${VELMORA_UNPRIVILEGED_BESIDE:-}" ]; then
    old_ifs=$IFS
    IFS=:
    for file in $VELMORA_UNPRIVILEGED_BESIDE; do
        cp "$file" "$dir/"
        chmod 755 "$dir/$(basename "$file")"
    done
    IFS=$old_ifs
fi
status=0
setpriv --reuid=65534 --regid=65534 --clear-groups env HOME=/tmp TMPDIR=/tmp \
    "$dir/$(basename "$program")" "$@" || status=$?
exit $status
