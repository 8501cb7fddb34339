#!/usr/bin/env bash
# Times a whole Velmora scan (the scan benchmark) and the whole velmo program (start, scan,
# export, quit) against rsync and find on the same two trees, warm cache, and prints the medians
# of three runs each and the ratios.
#
#   bench/compare-peers.sh TREE        (TREE holds src/ and tgt/, as bench/gen-tree makes them)
#
# The benchmark programs are taken from build/release (./run.sh builds them).
set -euo pipefail

tree=${1:?usage: compare-peers.sh TREE}
here=$(cd "$(dirname "$0")/.." && pwd)
scan=${VELMO_BENCH_SCAN:-$here/build/release/bench/velmo-bench-scan}
velmo=${VELMO:-$here/build/release/src/app/velmo}
src=$tree/src
tgt=$tree/tgt
[ -x "$scan" ] || { echo "compare-peers: $scan is missing; build with ./run.sh first" >&2; exit 1; }
[ -d "$src" ] && [ -d "$tgt" ] || { echo "compare-peers: $tree needs src/ and tgt/" >&2; exit 1; }

seconds() {  # seconds of wall time of the command, its output discarded
    local start end
    start=$(date +%s%N)
    "$@" > /dev/null
    end=$(date +%s%N)
    awk -v a="$start" -v b="$end" 'BEGIN { printf "%.3f", (b - a) / 1e9 }'
}

median() { printf '%s\n' "$@" | sort -g | sed -n 2p; }

run_velmora() { "$scan" "$src" "$tgt"; }
# The whole program: start, scan, export, quit, with settings of its own and nothing saved.
export_dir=$(mktemp -d)
trap 'rm -rf "$export_dir"' EXIT
run_program() {
    XDG_CONFIG_HOME="$export_dir" "$velmo" /s "$src" /t "$tgt" /e "$export_dir/out.txt" /q /h /d \
        2> /dev/null
}
run_rsync() { rsync -an --delete --itemize-changes "$src/" "$tgt/"; }
run_find() { find "$src" "$tgt" -printf '%T@ %s %p\n'; }

# Warm the cache once for every program.
run_find > /dev/null
run_rsync > /dev/null
last_velmora=$(run_velmora)
run_program

declare -a v p r f
for i in 1 2 3; do
    v[$i]=$(seconds run_velmora)
    p[$i]=$(seconds run_program)
    r[$i]=$(seconds run_rsync)
    f[$i]=$(seconds run_find)
done
vm=$(median "${v[@]}")
pm=$(median "${p[@]}")
rm=$(median "${r[@]}")
fm=$(median "${f[@]}")

echo "velmo-bench-scan (last run): $last_velmora"
printf 'velmora scan  median %.3f s  (runs %.3f %.3f %.3f)\n' "$vm" "${v[1]}" "${v[2]}" "${v[3]}"
printf 'velmo /e /q /h median %.3f s  (runs %.3f %.3f %.3f)\n' "$pm" "${p[1]}" "${p[2]}" "${p[3]}"
printf 'rsync -an     median %.3f s  (runs %.3f %.3f %.3f)\n' "$rm" "${r[1]}" "${r[2]}" "${r[3]}"
printf 'find -printf  median %.3f s  (runs %.3f %.3f %.3f)\n' "$fm" "${f[1]}" "${f[2]}" "${f[3]}"
awk -v v="$vm" -v p="$pm" -v r="$rm" -v f="$fm" \
    'BEGIN { printf "velmora scan / rsync = %.2f   velmora scan / find = %.2f   velmo program / rsync = %.2f\n", v / r, v / f, p / r }'
