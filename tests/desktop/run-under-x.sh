#!/usr/bin/env bash
# Runs a command on a display of its own: a virtual X server with a window manager, as a user's
# desktop has, so that focus, placement and real key events behave as they do there.
set -euo pipefail

for tool in Xvfb openbox; do
    command -v "$tool" > /dev/null || { echo "run-under-x: $tool is missing (scripts/setup.sh installs it)" >&2; exit 1; }
done

work=$(mktemp -d)
cleanup() {
    [ -n "${wm:-}" ] && kill "$wm" 2> /dev/null || true
    [ -n "${server:-}" ] && kill "$server" 2> /dev/null || true
    wait 2> /dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

# The server picks a free display number and writes it to the pipe once it accepts clients.
mkfifo "$work/display"
Xvfb -displayfd 3 -screen 0 1280x900x24 -nolisten tcp 3> "$work/display" 2> "$work/xvfb.log" &
server=$!
read -r number < "$work/display"
export DISPLAY=":$number"
HOME="$work" openbox > "$work/openbox.log" 2>&1 &
wm=$!
# The window manager is ready when it has claimed the screen.
for _ in $(seq 100); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2> /dev/null | grep -q "window id" && break
    sleep 0.05
done
export QT_QPA_PLATFORM=xcb
"$@"
