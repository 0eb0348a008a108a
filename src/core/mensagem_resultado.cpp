/*
 * Each function first checks that the response holds the item its message needs, then formats it
 * with resposta's helpers.
 */
#include "core/mensagem_resultado.h"

#include "core/resposta.h"

std::optional<QString> mensagemDoResultado(const Resposta& resposta) {
    if (!resposta.has(2)) return std::nullopt;
    return codigoEMensagem(resposta);
}

std::optional<QString> mensagemDaAssociacao(const Resposta& resposta) {
    if (!resposta.has(3)) return std::nullopt;
    return codigoAvisoEMensagem(resposta);
}
