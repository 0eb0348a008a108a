#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# Remakes the README's pictures of the pages: the program offscreen against the emulated device,
# once through its driver library and once through its Integrador service, on a desktop's screen;
# then two pages again on a checkout terminal's small screen.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build-shots -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMFE_BUILD_BENCH=OFF >/dev/null
cmake --build build-shots -j"$(nproc)" --target mfe-screenshots
mkdir -p docs/screenshots
for mode in dll integrador; do
    QT_QPA_PLATFORM=offscreen LC_ALL=C.UTF-8 build-shots/bin/mfe-screenshots docs/screenshots "$mode"
done
# The two tallest pages on a checkout terminal's 1024x600 screen.
QT_QPA_PLATFORM=offscreen LC_ALL=C.UTF-8 build-shots/bin/mfe-screenshots docs/screenshots dll \
    --screen 1024x600 04-rede-dll 05-rede-mfe-dll
