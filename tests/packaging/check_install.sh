#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# check_install.sh <build folder> <start probe> <bin folder> <package library folder> <cmake>
# Installs the build into a temporary prefix, starts the installed program against the installed
# emulated device (DLL mode) until it shows "MFE em operação", and checks where its files went.
set -euo pipefail
build=$1 probe=$2 bindir=$3 libdir=$4 cmake=$5
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix
fail() { echo "FALHA: $*" >&2; exit 1; }

"$cmake" --install "$build" --prefix "$prefix" > "$work/install.log" || { cat "$work/install.log"; fail "cmake --install"; }

for f in "$bindir/mfe-kodra" "$bindir/mfe-kodra-cli" "$bindir/integrador-emulador" "$bindir/mfe-emulador" \
         "$libdir/libmfe.so" share/applications/mfe-kodra.desktop \
         share/icons/hicolor/scalable/apps/mfe-kodra.svg share/icons/hicolor/48x48/apps/mfe-kodra.png \
         share/systemd/user/integrador-emulador.service \
         share/man/man1/mfe-kodra.1.gz share/man/man1/mfe-kodra-cli.1.gz \
         share/man/man1/integrador-emulador.1.gz share/man/man1/mfe-emulador.1.gz \
         share/doc/mfe-kodra/README.md share/doc/mfe-kodra/copyright share/doc/mfe-kodra/changelog.gz \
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

# Without the installed library, the failure names the folders where it was looked up: beside the
# program, the folder for a vendor's library, the package's folder.
rm "$prefix/$libdir"/libmfe.so*
run && fail "em operação sem a biblioteca"
cat "$work/run.log"
grep -qF "se a DLL \"libmfe.so\" está presente em \"$prefix/$bindir\" ou \"/usr/local/lib/mfe-kodra\" ou \"$prefix/$libdir\"." "$work/run.log" \
    || fail "a mensagem não nomeia as pastas onde a biblioteca é procurada"
echo "instalado e em operação"
