#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# Installs the Debian packages that building and testing need, and those named as arguments (skips
# what is already there).
set -euo pipefail
# qt6-translations-l10n: the toolkit's own texts (dialog buttons, file dialogs) in Portuguese.
# libsqlite3-dev: the journal of device calls and the emulator's device.
# librsvg2-bin: rsvg-convert draws the menu icon in its sizes from the SVG.
# groff-base: the manual pages' check renders them.
# tidy: the tests check the diagnostic report's HTML with it.
# python3-jsonschema: the tests validate the command line's JSON against its schema.
packages=(cmake ninja-build g++ librsvg2-bin qt6-base-dev qt6-base-dev-tools qt6-translations-l10n libgl-dev libsqlite3-dev
          libbenchmark-dev fonts-dejavu-core libxml2-dev libxmlsec1-dev libssl-dev pkg-config openssl xmlsec1
          groff-base tidy python3-jsonschema "$@")
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
    sudo_cmd=()
    [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
    "${sudo_cmd[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
