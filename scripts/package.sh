#!/usr/bin/env bash
# Builds the two Debian packages in build-pkg/ (Release build, no tests):
#   mfe-kodra_<version>_<arch>.deb           the window and the command line
#   mfe-kodra-emulador_<version>_<arch>.deb  the emulated device (library, Integrador service, tool)
# and, when lintian is installed, checks them.
set -euo pipefail
cd "$(dirname "$0")/.."
# dpkg-shlibdeps (dpkg-dev) names the packages' dependencies from the libraries the build links.
scripts/install-deps.sh dpkg-dev
cmake -S . -B build-pkg -G Ninja -DCMAKE_BUILD_TYPE=Release -DMFE_BUILD_TESTS=OFF -DMFE_BUILD_BENCH=OFF
cmake --build build-pkg -j"$(nproc)"
rm -f build-pkg/mfe-kodra*.deb
(cd build-pkg && cpack -G DEB)
ls build-pkg/mfe-kodra_*.deb build-pkg/mfe-kodra-emulador_*.deb
if command -v lintian > /dev/null; then
    lintian --fail-on error --info build-pkg/mfe-kodra_*.deb build-pkg/mfe-kodra-emulador_*.deb
fi
