#!/usr/bin/env bash
# Installs what is missing, builds Velmora (release) into build/release and starts it with the
# given arguments. Until the program itself exists, the arguments go to the scan benchmark:
#   ./run.sh SOURCE TARGET [--equal]
set -euo pipefail
cd "$(dirname "$0")"
./scripts/setup.sh
cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DVELMORA_TESTS=OFF > /dev/null
cmake --build build/release -j"$(nproc)"
if [ $# -eq 0 ]; then
    echo "usage: ./run.sh SOURCE TARGET [--equal]   (scans the two trees and prints the figures)"
    exit 0
fi
exec build/release/bench/velmo-bench-scan "$@"
