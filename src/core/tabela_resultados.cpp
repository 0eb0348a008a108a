#include "core/tabela_resultados.h"

#include "core/resposta.h"

TabelaResultados::TabelaResultados(std::initializer_list<Linha> linhas) {
    for (const Linha& l : linhas)
        m_linhas.append({QString::fromLatin1(l.codigo), QString::fromUtf8(l.mensagem)});
}

std::optional<QString> TabelaResultados::mensagemDoCodigo(const QString& codigo) const {
    for (const auto& [c, m] : m_linhas)
        if (c == codigo) return m;
    return std::nullopt;
}

std::optional<QString> TabelaResultados::mensagem(const Resposta& resposta,
                                                  const QString& msgFalhaComunicacao) const {
    const auto codigo = resposta.codigo();
    if (!codigo) return std::nullopt;
    if (isCodigoOcupado(*codigo)) return msgFalhaComunicacao;
    return mensagemDoCodigo(*codigo);
}
