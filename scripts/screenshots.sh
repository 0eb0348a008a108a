#!/usr/bin/env bash
# Remakes the README's pictures of the pages: the program offscreen against the emulated device,
# once through its driver library and once through its Integrador service.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build-shots -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMFE_BUILD_BENCH=OFF >/dev/null
cmake --build build-shots -j"$(nproc)" --target mfe-screenshots
mkdir -p docs/screenshots
for mode in dll integrador; do
    QT_QPA_PLATFORM=offscreen LC_ALL=C.UTF-8 build-shots/bin/mfe-screenshots docs/screenshots "$mode"
done
