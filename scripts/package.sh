#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# Builds the Debian packages from the source package in debian/ (dpkg-buildpackage -us -uc -b) and
# checks them; everything lands in build-pkg/:
#   mfe-kodra_<version>_<arch>.deb           the window and the command line
#   mfe-kodra-emulador_<version>_<arch>.deb  the emulated device (library, Integrador service, tool)
#   and their -dbgsym packages, the .buildinfo and the .changes.
# Fails on any lintian error or warning (pedantic and informational tags are shown), on an AppStream
# or desktop entry fault, on a program without the hardening features, and on a RUNPATH.
# A CMAKE_CXX_COMPILER_LAUNCHER in the environment (ccache) is used by the package's build too.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh debhelper dpkg-dev lintian appstream desktop-file-utils devscripts binutils

version=$(dpkg-parsechangelog -S Version)
upstream=${version%-*}
out=build-pkg
tree=$out/mfe-kodra-$upstream
# dpkg-buildpackage writes beside the source tree, so the tree is a copy inside build-pkg/ (the same
# folder for every build, since the build path could otherwise show in the packages).
rm -rf "$out"
mkdir -p "$tree"
tar -c --exclude=./.git --exclude='./build*' --exclude=./.cache --exclude=./compile_commands.json . \
    | tar -x -C "$tree"
if [ -n "${CMAKE_CXX_COMPILER_LAUNCHER:-}" ] && command -v ccache > /dev/null; then
    # debhelper gives the build an empty HOME: ccache's own folder stays the user's.
    CCACHE_DIR=${CCACHE_DIR:-$(ccache -k cache_dir)}
    export CCACHE_DIR
fi
(cd "$tree" && dpkg-buildpackage -us -uc -b -J"$(nproc)")

changes=$(ls "$out"/mfe-kodra_"$version"_*.changes)
ls "$out"/*.deb

lintian --pedantic -I --fail-on error,warning "$changes"

# The installed files, checked as they are in the packages.
root=$out/conteudo
for deb in "$out"/mfe-kodra_"$version"_*.deb "$out"/mfe-kodra-emulador_"$version"_*.deb; do
    dpkg-deb -x "$deb" "$root"
done
appstreamcli validate --no-net --pedantic "$root"/usr/share/metainfo/*.metainfo.xml
desktop-file-validate "$root"/usr/share/applications/mfe-kodra.desktop
# Shown whole, then enforced without two checks: the fortify check says "no" for a C++ program whose
# fortifiable calls (memcpy, memset behind the standard strings) all have sizes the compiler cannot
# know, though it is built with -D_FORTIFY_SOURCE=2; control-flow protection (-fcf-protection) is not
# among the flags Debian 12's dpkg-buildflags gives.
elves=("$root"/usr/bin/* "$root"/usr/lib/*/mfe-kodra/libmfe.so.*)
hardening-check "${elves[@]}" || true
hardening-check --quiet --nofortify --nocfprotection "${elves[@]}"
for elf in "${elves[@]}"; do
    if readelf -d "$elf" | grep -qE 'RPATH|RUNPATH'; then
        echo "RUNPATH em $elf" >&2
        exit 1
    fi
done
echo "pacotes prontos em $out/"
