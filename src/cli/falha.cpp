/*
 * Turns what a call gave back into the failure name the command line reports. For an answer that
 * cannot be read, it also gives the reason and the message.
 */
#include "cli/falha.h"


#include "core/falha_chamada.h"
#include "core/resposta.h"

namespace falha {

std::optional<QString> daResposta(const Resposta& resposta) {
    const QString nome = nomeDaFalha(falhaDaChamada(resposta));
    // An empty name means the call gave an answer, so no failure kind is reported.
    return nome.isEmpty() ? std::nullopt : std::optional(nome);
}

QString motivoIlegivel(const Resposta& resposta) {
    if (!resposta.retorno().contains(QLatin1Char('|'))) return QStringLiteral("resposta sem separadores");
    // Cut before its message, or a code that is no five digits.
    if (resposta.size() < 3) return QStringLiteral("resposta com %1 campos").arg(resposta.size());
    return QStringLiteral("resposta com %1 campos e código de resultado inválido").arg(resposta.size());
}

QString msgIlegivel(const Resposta& resposta) {
    return QStringLiteral("Resposta ilegível do MFE: ") + motivoIlegivel(resposta);
}

}  // namespace falha
