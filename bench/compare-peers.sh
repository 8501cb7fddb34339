#!/usr/bin/env bash
# Times a whole Velmora scan (the scan benchmark) and the whole velmo program (start, scan,
# export, quit) against rsync -an, find and fd on the same two trees, warm cache and - with root
# rights - cold cache (the page cache dropped before every run), and prints the medians of three
# runs each (the programs take turns), the peak memory of each and the ratios.
#
#   bench/compare-peers.sh TREE [--threads "4 8 16 32"] [--remote]
#
# TREE holds src/ and tgt/, as bench/gen-tree makes them. --threads also times the scan with each
# number of folders read at once per disk (the ScanThreads setting), warm and cold. --remote adds
# the whole program with the target reached over ssh to this machine (a throwaway sshd on
# 127.0.0.1, velmo-agent from the build) and rsync -an --delete over the same ssh command line.
# The benchmark programs are taken from build/release (./run.sh builds them).
set -euo pipefail

usage='usage: compare-peers.sh TREE [--threads "N ..."] [--remote]'
tree=${1:?$usage}
shift
threads=
remote=false
while [ $# -gt 0 ]; do
    case $1 in
        --threads) threads=${2:?--threads needs a list of numbers}; shift 2 ;;
        --remote) remote=true; shift ;;
        *) echo "$usage" >&2; exit 2 ;;
    esac
done
here=$(cd "$(dirname "$0")/.." && pwd)
scan=${VELMO_BENCH_SCAN:-$here/build/release/bench/velmo-bench-scan}
velmo=${VELMO:-$here/build/release/src/app/velmo}
agent=${VELMO_AGENT:-$here/build/release/src/agent/velmo-agent}
src=$tree/src
tgt=$tree/tgt
[ -x "$scan" ] && [ -x "$velmo" ] || { echo "compare-peers: build with ./run.sh first ($scan, $velmo)" >&2; exit 1; }
[ -d "$src" ] && [ -d "$tgt" ] || { echo "compare-peers: $tree needs src/ and tgt/" >&2; exit 1; }
[ -x /usr/bin/time ] || { echo "compare-peers: /usr/bin/time is missing (apt-get install time)" >&2; exit 1; }
fd=$(command -v fdfind || command -v fd || true)

work=$(mktemp -d)
source "$here/bench/localsshd.sh"
trap 'stop_sshd; rm -rf "$work"' EXIT
ssh_command= ssh_user= ssh_port= remote_config=
if $remote; then
    [ -x "$agent" ] || { echo "compare-peers: $agent is missing" >&2; exit 1; }
    mkdir "$work/sshd"
    start_sshd "$work/sshd"
    # velmo starts the agent with exactly the ssh command line rsync is given. The agent runs from
    # a copy so that its command line names no worktree (quiet.sh stops what does).
    cp "$agent" "$work/velmo-agent"
    remote_config=$work/remote
    mkdir -p "$remote_config/Tessaline"
    printf '[Config]\nRemoteShell=%s\nRemoteAgent=%s\n' "$ssh_command" "$work/velmo-agent" \
        > "$remote_config/Tessaline/velmo.ini"
fi

# The whole program: start, scan, export, quit, with settings of its own and nothing saved.
run_scan() { "$scan" "$src" "$tgt" "$@"; }
run_program() {
    XDG_CONFIG_HOME="$work" "$velmo" /s "$src" /t "$tgt" /e "$work/out.txt" /q /h /d 2> /dev/null
}
run_rsync() { rsync -an --delete --itemize-changes "$src/" "$tgt/"; }
run_remote_program() {
    XDG_CONFIG_HOME="$remote_config" "$velmo" /s "$src" /t "ssh://$ssh_user@127.0.0.1:$ssh_port$tgt" \
        /e "$work/remote-out.txt" /q /h /d 2> /dev/null
}
run_remote_rsync() {
    rsync -an --delete --itemize-changes -e "$ssh_command" "$src/" "$ssh_user@127.0.0.1:$tgt/"
}
run_find() { find "$src" "$tgt" -printf '%T@ %s %p\n'; }
run_fd() { "$fd" --unrestricted --no-ignore . "$src" "$tgt"; }

can_drop=false
if [ "$(id -u)" = 0 ] && [ -w /proc/sys/vm/drop_caches ]; then
    can_drop=true
fi
drop_caches() {
    sync
    echo 3 > /proc/sys/vm/drop_caches
}

# Prints "seconds peak-KiB" of one run of the named function, its output discarded.
measure() {
    /usr/bin/time -f '%e %M' -o "$work/time" bash -c "$(declare -f "$1"); $(declare -p src tgt work scan velmo fd ssh_command ssh_user ssh_port remote_config); $*" > /dev/null
    cat "$work/time"
}

median() { printf '%s\n' "$@" | sort -g | sed -n 2p; }

declare -A seconds memory
declare -A label=([run_scan]="velmo-bench-scan" [run_program]="velmo /s /t /e /q /h"
                  [run_rsync]="rsync -an" [run_find]="find -printf (stat)"
                  [run_fd]="fd (names only)" [run_remote_program]="velmo, target over ssh"
                  [run_remote_rsync]="rsync -an, target over ssh")
programs=(run_scan run_program run_rsync run_find)
[ -n "$fd" ] && programs+=(run_fd)
$remote && programs+=(run_remote_program run_remote_rsync)

# Three rounds in which the programs take turns; cold rounds drop the cache before every run.
rounds() {
    local mode=$1 round program result
    for round in 1 2 3; do
        for program in "${programs[@]}"; do
            [ "$mode" = cold ] && drop_caches
            result=$(measure "$program")
            seconds[$mode.$program]+="${result% *} "
            memory[$mode.$program]=${result#* }
        done
    done
}

for program in "${programs[@]}"; do "$program" > /dev/null; done  # warm every cache once
rounds warm
$can_drop && rounds cold

entries=$(run_scan | sed -n 's/.*"source_entries":\([0-9]*\),"target_entries":\([0-9]*\).*/\1 \2/p' | awk '{ print $1 + $2 }')
declare -A med
printf '%-28s %-6s %9s   %-26s %12s\n' program cache median runs "peak memory"
for mode in warm cold; do
    { [ "$mode" = cold ] && ! $can_drop; } && continue
    for program in "${programs[@]}"; do
        read -r -a runs <<< "${seconds[$mode.$program]}"
        med[$mode.$program]=$(median "${runs[@]}")
        printf '%-28s %-6s %8.2fs   %-26s %9.1f MB\n' "${label[$program]}" "$mode" "${med[$mode.$program]}" \
            "${runs[*]}" "$(awk -v k="${memory[$mode.$program]}" 'BEGIN { print k * 1024 / 1e6 }')"
    done
done
$can_drop || echo "cold runs skipped: dropping the page cache needs root rights"

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }
echo "entries scanned: $entries"
echo "velmo program peak memory: $(awk -v k="${memory[warm.run_program]}" -v n="$entries" 'BEGIN { printf "%.0f B per entry", k * 1024 / n }')"
for mode in warm cold; do
    { [ "$mode" = cold ] && ! $can_drop; } && continue
    for who in scan program; do
        line="$mode: velmo $who / rsync -an = $(ratio "${med[$mode.run_$who]}" "${med[$mode.run_rsync]}")"
        line+="   / find = $(ratio "${med[$mode.run_$who]}" "${med[$mode.run_find]}")"
        [ -n "$fd" ] && line+="   / fd = $(ratio "${med[$mode.run_$who]}" "${med[$mode.run_fd]}")"
        echo "$line"
    done
done
if $remote; then
    # Both list the same differences: the remote run's export must be the local run's.
    if cmp -s "$work/out.txt" "$work/remote-out.txt"; then
        echo "remote export: the same as the local one"
    else
        echo "remote export: DIFFERS from the local one"
    fi
    for mode in warm cold; do
        { [ "$mode" = cold ] && ! $can_drop; } && continue
        echo "$mode: velmo over ssh / velmo local = $(ratio "${med[$mode.run_remote_program]}" "${med[$mode.run_program]}") (target <= 1.3)" \
            "  / rsync -an over ssh = $(ratio "${med[$mode.run_remote_program]}" "${med[$mode.run_remote_rsync]}") (target <= 0.6)"
    done
    echo "peak memory is that of the programs started here; the agent and the remote rsync run under sshd"
fi
[ -n "$fd" ] || echo "fd runs skipped: fd is not installed (apt-get install fd-find)"

# The scan with each number of folders read at once, warm and (with root) cold.
for n in $threads; do
    line="scan with ScanThreads=$n: warm $(measure run_scan --threads "$n" | cut -d' ' -f1) s"
    if $can_drop; then
        drop_caches
        line+=", cold $(measure run_scan --threads "$n" | cut -d' ' -f1) s"
    fi
    echo "$line"
done
