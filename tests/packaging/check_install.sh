#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# check_install.sh <build folder> <start probe> <bin folder> <package library folder> <cmake>
# Installs the build into a temporary prefix, starts the installed program against the installed
# emulated device (DLL mode) until it shows "MFE em operação", and checks where its files went.
set -euo pipefail
build=$1 probe=$2 bindir=$3 libdir=$4 cmake=$5
fail() { echo "FALHA: $*" >&2; exit 1; }

# The installed program looks for the driver library beside itself, in the folder for a vendor's
# library and in the package's folder. The first and the last are in the test's prefix; the vendor's
# folder is the machine's, and may hold a library (a vendor's, or one copied there by hand): the
# checks run with it hidden under an empty folder, in a mount namespace of their own.
vendor_folder=/usr/local/lib/mfe-kodra
if [ -e "$vendor_folder" ] && [ -z "${MFE_CHECK_VENDOR_HIDDEN:-}" ]; then
    export MFE_CHECK_VENDOR_HIDDEN=1
    namespace=(unshare --mount --propagation private)
    [ "$(id -u)" -eq 0 ] || namespace=(unshare --map-root-user --mount --propagation private)
    exec "${namespace[@]}" bash "$0" "$@"
fi
if [ -n "${MFE_CHECK_VENDOR_HIDDEN:-}" ]; then
    mount -t tmpfs -o mode=755,size=1m mfe-check "$vendor_folder" || fail "não foi possível esconder $vendor_folder"
fi
[ -z "$(ls -A "$vendor_folder" 2> /dev/null)" ] || fail "$vendor_folder não está vazia"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix

"$cmake" --install "$build" --prefix "$prefix" > "$work/install.log" || { cat "$work/install.log"; fail "cmake --install"; }

for f in "$bindir/mfe-kodra" "$bindir/mfe-kodra-cli" "$bindir/integrador-emulador" "$bindir/mfe-emulador" \
         "$libdir/libmfe.so" share/applications/mfe-kodra.desktop \
         share/icons/hicolor/scalable/apps/mfe-kodra.svg share/metainfo/example.kodra.mfe_kodra.metainfo.xml \
         share/systemd/user/integrador-emulador.service share/bash-completion/completions/mfe-kodra-cli \
         share/man/man1/mfe-kodra.1.gz share/man/man1/mfe-kodra-cli.1.gz \
         share/man/man1/integrador-emulador.1.gz share/man/man1/mfe-emulador.1.gz \
         share/doc/mfe-kodra/README.md share/doc/mfe-kodra/copyright share/doc/mfe-kodra/changelog.gz \
         share/mfe-kodra/esquema-1.json \
         share/doc/mfe-kodra-emulador/README.md share/doc/mfe-kodra-emulador/copyright \
         share/doc/mfe-kodra-emulador/changelog.gz; do
    [ -e "$prefix/$f" ] || fail "não instalado: $f"
done
[ "$(readlink "$prefix/$libdir/libmfe.so")" = libmfe.so.01.05.00 ] || fail "libmfe.so não aponta para a versão"
grep -qx "Name=MFE - KODRA" "$prefix/share/applications/mfe-kodra.desktop" || fail "entrada de menu sem nome"
grep -qx "Exec=mfe-kodra" "$prefix/share/applications/mfe-kodra.desktop" || fail "entrada de menu sem programa"
grep -qx "ExecStart=$prefix/$bindir/integrador-emulador" "$prefix/share/systemd/user/integrador-emulador.service" \
    || fail "serviço não aponta para o programa instalado"
if command -v desktop-file-validate > /dev/null; then
    desktop-file-validate "$prefix/share/applications/mfe-kodra.desktop"
fi
if command -v appstreamcli > /dev/null; then
    appstreamcli validate --no-net --pedantic "$prefix/share/metainfo/example.kodra.mfe_kodra.metainfo.xml"
fi
for size in 16 22 24 32 48 64 128 256; do
    png=$prefix/share/icons/hicolor/${size}x$size/apps/mfe-kodra.png
    [ -f "$png" ] || fail "não instalado: ícone de $size px"
    # Width and height, big-endian, at bytes 16 and 20 of the PNG header.
    read -r w0 w1 w2 w3 h0 h1 h2 h3 < <(od -An -tu1 -j16 -N8 "$png")
    [ $(((w0 << 24) + (w1 << 16) + (w2 << 8) + w3))x$(((h0 << 24) + (h1 << 16) + (h2 << 8) + h3)) = ${size}x$size ] \
        || fail "ícone de $size px com outro tamanho"
done
# No program carries a RUNPATH: they link only the system's libraries and open the driver library
# by its full path.
for elf in "$prefix/$bindir"/* "$prefix/$libdir"/libmfe.so.*; do
    ! readelf -d "$elf" | grep -qE "RPATH|RUNPATH" || fail "RUNPATH em $elf"
done
# The service's help is all Portuguese, the toolkit's English words included.
"$prefix/$bindir/integrador-emulador" --help > "$work/help.txt" || fail "integrador-emulador --help"
grep -q "^Uso: integrador-emulador" "$work/help.txt" || fail "ajuda sem \"Uso:\""
! grep -qE "Usage|Options|Displays" "$work/help.txt" || { cat "$work/help.txt"; fail "ajuda em inglês"; }

# A new user: empty home and data folders, the emulated device's state in the test's own folder.
mkdir -p "$work/home"
run() {
    env HOME="$work/home" XDG_DATA_HOME="$work/data" XDG_CONFIG_HOME="$work/config" \
        XDG_RUNTIME_DIR="$work/run" MFE_EMULADOR_DB="$work/device.sqlite" QT_QPA_PLATFORM=offscreen \
        ASAN_OPTIONS="detect_leaks=0:verify_asan_link_order=0" LD_PRELOAD="$probe" \
        timeout 60 "$prefix/$bindir/mfe-kodra" > "$work/run.log" 2>&1
}
mkdir -m 700 "$work/run"
status=0
run || status=$?
cat "$work/run.log"
[ "$status" -eq 0 ] || fail "o programa instalado terminou com $status"
grep -qx "status: MFE em operação" "$work/run.log" || fail "sem \"MFE em operação\""

user=$work/data/mfe-kodra
for f in mfe-kodra.ini Parametros.xml ConfRede.xml; do
    [ -f "$user/$f" ] || fail "$f não está na pasta de dados do usuário"
    [ ! -e "$prefix/$bindir/$f" ] || fail "$f gravado ao lado do programa instalado"
done
grep -q "ACESSO=DLL" "$user/mfe-kodra.ini" || fail "modo de acesso não gravado"

# The second start restores DLL mode from the user's settings without the first-start message.
run || fail "segunda partida"
cat "$work/run.log"
grep -q "^mensagem:" "$work/run.log" && fail "mensagem na segunda partida"
grep -qx "status: MFE em operação" "$work/run.log" || fail "sem \"MFE em operação\" na segunda partida"
# The command line and the Integrador service read the settings the window wrote.
cli() {
    env -u DISPLAY -u QT_QPA_PLATFORM HOME="$work/home" XDG_DATA_HOME="$work/data" XDG_CONFIG_HOME="$work/config" \
        MFE_EMULADOR_DB="$work/device.sqlite" ASAN_OPTIONS=detect_leaks=0 timeout 60 "$prefix/$bindir/$@"
}
cli mfe-kodra-cli consultar > "$work/cli.log" 2>&1 || { cat "$work/cli.log"; fail "mfe-kodra-cli consultar"; }
grep -qx "MFE em operação" "$work/cli.log" || { cat "$work/cli.log"; fail "mfe-kodra-cli sem \"MFE em operação\""; }
printf '[INTEGRADOR]\r\nDIRETORIO=%s\r\n' "$work/Integrador" >> "$user/mfe-kodra.ini"
cli integrador-emulador --uma-vez > "$work/service.log" 2>&1 || { cat "$work/service.log"; fail "integrador-emulador"; }
[ -d "$work/Integrador/Input" ] && [ -d "$work/Integrador/Output" ] \
    || fail "o serviço não usa a pasta DIRETORIO do mfe-kodra.ini do usuário"

# Without the installed library, the failure names the folders where a library belongs: the folder
# for a vendor's library and the package's folder (not the programs' own folder, though it is looked
# in first).
rm "$prefix/$libdir"/libmfe.so*
run && fail "em operação sem a biblioteca"
cat "$work/run.log"
grep -qF "se a DLL \"libmfe.so\" está presente em \"$vendor_folder\" ou \"$prefix/$libdir\"." "$work/run.log" \
    || fail "a mensagem não nomeia as pastas onde a biblioteca é procurada"
echo "instalado e em operação"
