#!/usr/bin/env bash
# Installs what is missing, builds Velmora (release) into build/release and starts velmo with
# the given arguments, e.g.  ./run.sh /s SOURCE /t TARGET /u /q /h
set -euo pipefail
cd "$(dirname "$0")"
./scripts/setup.sh
cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DVELMORA_TESTS=OFF > /dev/null
cmake --build build/release -j"$(nproc)"
exec build/release/src/app/velmo "$@"
