#!/usr/bin/env bash
# Builds the Debian package build-pkg/mfe-kodra_<version>_<arch>.deb: the program, the emulated
# device, the menu entry and the emulated Integrador's user service (Release build, no tests).
set -euo pipefail
cd "$(dirname "$0")/.."
# dpkg-shlibdeps (dpkg-dev) names the package's dependencies from the libraries the build links.
scripts/install-deps.sh dpkg-dev
cmake -S . -B build-pkg -G Ninja -DCMAKE_BUILD_TYPE=Release -DMFE_BUILD_TESTS=OFF -DMFE_BUILD_BENCH=OFF
cmake --build build-pkg -j"$(nproc)"
(cd build-pkg && cpack -G DEB)
ls build-pkg/mfe-kodra_*.deb
