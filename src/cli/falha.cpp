#include "cli/falha.h"

#include <algorithm>

#include "core/falha_chamada.h"
#include "core/resposta.h"
#include "core/tabela_resultados.h"

namespace falha {

namespace {

bool codigoLegivel(const QString& codigo) {
    return codigo.size() == 5 && std::all_of(codigo.begin(), codigo.end(),
                                             [](QChar c) { return c.isDigit() && c.unicode() < 128; });
}

// A device's garbage, not a sentence: characters no text of the library or the exchange holds.
bool temControle(const QString& texto) {
    return std::any_of(texto.begin(), texto.end(), [](QChar c) {
        return c.unicode() < 0x20 && c != QLatin1Char('\n') && c != QLatin1Char('\r') &&
               c != QLatin1Char('\t');
    });
}

}  // namespace

std::optional<QString> daResposta(const Resposta& resposta) {
    // The call's own word first: an exchange that gave up waiting hands back the busy text.
    if (resposta.falha() != FalhaChamada::Nenhuma) return nomeDaFalha(resposta.falha());
    const QString& retorno = resposta.retorno();
    if (retorno.isEmpty()) return QString::fromLatin1(kSemResposta);
    if (const auto codigo = resposta.codigo(); codigo && codigoLegivel(*codigo))
        return TabelaResultados::ocupado(*codigo) ? std::optional(QString::fromLatin1(kOcupado)) : std::nullopt;
    // Without separators: the library's or the exchange's own sentence in place of an answer,
    // unless it holds what no sentence does.
    if (!retorno.contains(QLatin1Char('|')) && !temControle(retorno))
        return QString::fromLatin1(kSemResposta);
    return QString::fromLatin1(kIlegivel);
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
