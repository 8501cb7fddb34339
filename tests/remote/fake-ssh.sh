#!/bin/sh
# Stands in for ssh in the tests: takes "[--relay PIDFILE | --cut BYTES | --stall BYTES]
# [-p PORT] HOST COMMAND..." and runs COMMAND here. With --relay the command reads its input
# through a relay process whose id goes to PIDFILE: killing the relay ends the command's input as
# a dropped connection does. With --cut the connection drops by itself after BYTES bytes of
# input; with --stall it hangs there instead, nothing more going either way.
set -eu
relay=
cut=
stall=
if [ "$1" = --relay ]; then
    relay=$2
    shift 2
elif [ "$1" = --cut ]; then
    cut=$2
    shift 2
elif [ "$1" = --stall ]; then
    stall=$2
    shift 2
fi
if [ "$1" = -p ]; then
    shift 2
fi
shift
if [ -n "$cut" ]; then
    # Both ends go when the input is cut: the command's output is closed with it.
    dd iflag=count_bytes count="$cut" bs=65536 status=none | "$@"
    exit 1
fi
if [ -n "$stall" ]; then
    { dd iflag=count_bytes count="$stall" bs=65536 status=none; sleep 120; } | "$@"
    exit 1
fi
if [ -z "$relay" ]; then
    exec "$@"
fi
fifo="$relay.fifo"
mkfifo "$fifo"
# A background command's input would be /dev/null: the relay reads a copy of ours.
exec 3<&0
cat <&3 >"$fifo" 3<&- &
echo $! >"$relay"
exec "$@" <"$fifo" 3<&-
