#!/bin/sh
# An agent that speaks only protocols 3 and 4: its Hello frame, byte by byte.
printf '\047\000\000\000\001\016\000\000\000velmora-remote\003\000\004\000\015\000\000\000velmo-agent 9'
exec cat >/dev/null
