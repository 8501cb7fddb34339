#!/usr/bin/env bash
# Builds one fuzz target with clang and libFuzzer and fuzzes it.
#   fuzz/run.sh NAME SECONDS [JOBS]
# New inputs go to build/fuzz/corpus/NAME (the seeds in fuzz/corpus/NAME are read, not
# written); a crash is saved in build/fuzz/artifacts/NAME: copy it into fuzz/corpus/NAME as a
# regression seed once it is fixed. Needs clang and its runtime (apt-get install clang).
set -euo pipefail
cd "$(dirname "$0")/.."
if [ $# -lt 2 ]; then
    echo "usage: $0 NAME SECONDS [JOBS]" >&2
    exit 2
fi
name=$1
seconds=$2
jobs=${3:-1}
if [ ! -d "fuzz/corpus/$name" ]; then
    echo "no fuzz target $name (fuzz/corpus/$name is missing)" >&2
    exit 2
fi
command -v clang++ > /dev/null || { echo "clang++ is needed: apt-get install clang" >&2; exit 2; }
build=build/fuzz
CC=clang CXX=clang++ cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELMORA_FUZZ=ON \
    -DVELMORA_TESTS=OFF -DVELMORA_BENCH=OFF > /dev/null
cmake --build "$build" --target "fuzz_$name" -j"$jobs"
mkdir -p "$build/corpus/$name" "$build/artifacts/$name"
export TZ=${TZ:-Europe/Berlin} LANG=${LANG:-en_US.UTF-8}
exec "$build/fuzz/fuzz_$name" "$build/corpus/$name" "fuzz/corpus/$name" \
    -max_total_time="$seconds" -artifact_prefix="$build/artifacts/$name/" -print_final_stats=1 \
    -timeout=10 -rss_limit_mb=2048
