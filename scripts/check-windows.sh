#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# Checks the Windows build's sources with the MinGW-w64 cross compiler. CMake configures the project
# for Windows (Release), and every C and C++ source that build compiles - the Windows platform layer,
# the emulator's Windows parts, the driver library's exports and all the rest - is parsed with its own
# compile command (-fsyntax-only); the resource scripts are compiled with windres. Qt's Windows
# libraries cannot be installed here, so this machine's Qt 6 headers stand in and nothing is linked
# (README, "Windows check").
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh g++-mingw-w64-x86-64-posix
build="$PWD/build-windows-check"
multiarch=$(gcc -print-multiarch)
mkdir -p "$build"
if ! cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DMFE_BUILD_TESTS=OFF -DMFE_BUILD_BENCH=OFF \
        -DCMAKE_TOOLCHAIN_FILE="$PWD/scripts/windows/mingw-w64.cmake" \
        -DCMAKE_PROJECT_INCLUDE="$PWD/scripts/windows/linux-qt-as-windows.cmake" \
        -DMFE_HOST_MULTIARCH="$multiarch" -DCMAKE_PREFIX_PATH="/usr/lib/$multiarch/cmake" \
        -DCMAKE_LIBRARY_PATH="/usr/lib/$multiarch" >"$build/configure.log" 2>&1; then
    cat "$build/configure.log"
    echo "check-windows: configuring for Windows failed" >&2
    exit 1
fi
cmake -DBUILD="$build" -P scripts/windows/syntax-commands.cmake

# Each command's messages are printed together when it ends; any error fails the check.
cd "$build"
if ! xargs -d '\n' -n 1 -P "$(nproc)" sh -c \
        'messages=$(eval "$0" 2>&1); status=$?; [ -z "$messages" ] || printf "%s\n" "$messages"; exit $status' \
        <syntax-commands.txt; then
    echo "check-windows: the Windows build's sources do not compile (above)" >&2
    exit 1
fi
echo "check-windows: the $(wc -l <syntax-commands.txt) sources of the Windows build compile"
