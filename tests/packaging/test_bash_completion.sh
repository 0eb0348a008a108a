#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# The bash completion of mfe-kodra-cli, sourced in a plain bash: what a few words complete to, and
# that it offers every command and option the program's own --help lists.
# Usage: test_bash_completion.sh <completion file> <mfe-kodra-cli>
set -uo pipefail
completion=$1
cli=$2
status=0
fail() {
    echo "FALHA: $*" >&2
    status=1
}

# shellcheck source=/dev/null
source "$completion" || { echo "FALHA: não carrega" >&2; exit 1; }
complete -p mfe-kodra-cli | grep -q -- '-F _mfe_kodra_cli' || fail "não registrada para mfe-kodra-cli"

# Completes the words as bash would hand them over (the last one is the one being typed).
completa() {
    COMP_WORDS=("$@")
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    COMPREPLY=()
    _mfe_kodra_cli 2>/dev/null
    printf '%s\n' "${COMPREPLY[@]}" | sort | tr '\n' ' ' | sed 's/ $//'
}

espera() {
    local esperado=$1
    shift
    local obtido
    obtido=$(completa "$@")
    [[ $obtido == "$esperado" ]] || fail "'$*': esperado '$esperado', obtido '$obtido'"
}

contem() {
    local palavra=$1
    shift
    [[ " $(completa "$@") " == *" $palavra "* ]] || fail "'$*' não oferece $palavra"
}

nao_contem() {
    local palavra=$1
    shift
    [[ " $(completa "$@") " != *" $palavra "* ]] || fail "'$*' oferece $palavra"
}

espera "consultar log metricas relatorio sessao status verificar" mfe-kodra-cli ""
espera "status" mfe-kodra-cli st
espera "metricas" mfe-kodra-cli --dll me
espera "verificar" mfe-kodra-cli --codigo-arquivo codigo.txt ve
espera "--mfe" mfe-kodra-cli status --m
contem --json mfe-kodra-cli status --
nao_contem --superlog mfe-kodra-cli status --
contem --superlog mfe-kodra-cli log --
contem -o mfe-kodra-cli metricas -
espera "--pendentes" mfe-kodra-cli verificar --pe
espera "" mfe-kodra-cli verificar --pendentes ""
espera "" mfe-kodra-cli status --mfe ""  # a command was given: no second one

# File names after -o and --codigo-arquivo, folders after --integrador=.
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
touch "$dir/mfe.prom" "$dir/mfe.txt" "$dir/outro"
mkdir "$dir/mfe-pasta"
espera "$dir/mfe-pasta $dir/mfe.prom $dir/mfe.txt" mfe-kodra-cli metricas -o "$dir/mfe"
espera "$dir/mfe.prom" mfe-kodra-cli --codigo-arquivo "$dir/mfe.p"
espera "$dir/mfe-pasta" mfe-kodra-cli --integrador = "$dir/mfe"

# Everything --help lists can be completed: each command, each option.
ajuda=$("$cli" --help) || fail "--help falhou"
comandos=$(sed -n '/^Comandos:/,/^$/p' <<<"$ajuda" | grep -E '^  [a-z]' | awk '{print $1}')
[[ -n $comandos ]] || fail "nenhum comando lido de --help"
todas=" $(completa mfe-kodra-cli "") "
oferecidas=" "
for c in $comandos; do
    [[ $todas == *" $c "* ]] || fail "o comando $c não é completado"
    oferecidas+="$(completa mfe-kodra-cli "$c" -) "
done
for o in $(grep -E '^ +-' <<<"$ajuda" | grep -oE '(^| )--?[a-zA-Z][a-zA-Z-]*' | tr -d ' ' | sort -u); do
    [[ $oferecidas == *" $o "* ]] || fail "a opção $o não é completada"
done
exit $status
