#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# Installs what is missing, builds the program with the emulated device beside it, and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMFE_BUILD_TESTS=OFF -DMFE_BUILD_BENCH=OFF
cmake --build build -j"$(nproc)"
# First start from this command: the emulated device's driver library is the device (DLL mode).
# The program itself still greets a settings-less start with its first-run warning.
settings=build/bin/mfe-kodra.ini
[ -e "$settings" ] || printf '[DEFAULT]\r\nACESSO=DLL\r\n' > "$settings"
exec build/bin/mfe-kodra "$@"
