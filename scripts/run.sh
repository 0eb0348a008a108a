#!/usr/bin/env bash
# Installs what is missing, builds, and starts the program.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMFE_BUILD_TESTS=OFF -DMFE_BUILD_BENCH=OFF
cmake --build build -j"$(nproc)"
exec build/bin/mfe-kodra "$@"
