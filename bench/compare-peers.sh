#!/usr/bin/env bash
# Times a whole Velmora scan (the scan benchmark) and the whole velmo program (start, scan,
# export, quit) against rsync -an, find and fd on the same two trees, warm cache and - with root
# rights - cold cache (the page cache dropped before every run), and prints the medians of three
# runs each (the programs take turns), the peak memory of each and the ratios.
#
#   bench/compare-peers.sh TREE [--threads "4 8 16 32"]
#
# TREE holds src/ and tgt/, as bench/gen-tree makes them. --threads also times the scan with each
# number of folders read at once per disk (the ScanThreads setting), warm and cold. The benchmark
# programs are taken from build/release (./run.sh builds them).
set -euo pipefail

tree=${1:?usage: compare-peers.sh TREE [--threads \"N ...\"]}
threads=
if [ "${2:-}" = --threads ]; then
    threads=${3:?--threads needs a list of numbers}
fi
here=$(cd "$(dirname "$0")/.." && pwd)
scan=${VELMO_BENCH_SCAN:-$here/build/release/bench/velmo-bench-scan}
velmo=${VELMO:-$here/build/release/src/app/velmo}
src=$tree/src
tgt=$tree/tgt
[ -x "$scan" ] && [ -x "$velmo" ] || { echo "compare-peers: build with ./run.sh first ($scan, $velmo)" >&2; exit 1; }
[ -d "$src" ] && [ -d "$tgt" ] || { echo "compare-peers: $tree needs src/ and tgt/" >&2; exit 1; }
[ -x /usr/bin/time ] || { echo "compare-peers: /usr/bin/time is missing (apt-get install time)" >&2; exit 1; }
fd=$(command -v fdfind || command -v fd || true)

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The whole program: start, scan, export, quit, with settings of its own and nothing saved.
run_scan() { "$scan" "$src" "$tgt" "$@"; }
run_program() {
    XDG_CONFIG_HOME="$work" "$velmo" /s "$src" /t "$tgt" /e "$work/out.txt" /q /h /d 2> /dev/null
}
run_rsync() { rsync -an --delete --itemize-changes "$src/" "$tgt/"; }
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
    /usr/bin/time -f '%e %M' -o "$work/time" bash -c "$(declare -f "$1"); $(declare -p src tgt work scan velmo fd); $*" > /dev/null
    cat "$work/time"
}

median() { printf '%s\n' "$@" | sort -g | sed -n 2p; }

declare -A seconds memory
declare -A label=([run_scan]="velmo-bench-scan" [run_program]="velmo /s /t /e /q /h"
                  [run_rsync]="rsync -an" [run_find]="find -printf (stat)"
                  [run_fd]="fd (names only)")
programs=(run_scan run_program run_rsync run_find)
[ -n "$fd" ] && programs+=(run_fd)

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
