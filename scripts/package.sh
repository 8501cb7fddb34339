#!/usr/bin/env bash
# Builds the Debian package: installs what is missing, configures a release build into
# build/package (no tests, no benchmarks), builds it, runs cpack and prints the .deb's path.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh
# Debian's hardening flags (fortified functions, stack protector, read-only relocations bound
# at start); the preprocessor's part goes with the compiler flags, which CMake reads.
eval "$(DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --export=sh)"
export CXXFLAGS="${CXXFLAGS:-} ${CPPFLAGS:-}"
cmake -S . -B build/package -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
    -DCMAKE_CXX_FLAGS="$CXXFLAGS" -DCMAKE_EXE_LINKER_FLAGS="$LDFLAGS" \
    -DVELMORA_TESTS=OFF -DVELMORA_BENCH=OFF -DVELMORA_SANITIZE=OFF -DVELMORA_FUZZ=OFF > /dev/null
cmake --build build/package -j"$(nproc)"
# Only this build's package is left behind, so the path printed is the one just made.
rm -f build/package/velmora_*.deb
(cd build/package && cpack -G DEB)
ls "$PWD"/build/package/velmora_*.deb
