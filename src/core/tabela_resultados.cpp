/*
 * Holds an operation's rows of result codes and messages, and picks the message for a response. A
 * busy code of the table's function gives the communication-failure text the caller passes, a
 * listed code gives its row's message, and anything else gives nothing.
 */
#include "core/tabela_resultados.h"

#include "core/resposta.h"

TabelaResultados::TabelaResultados(std::initializer_list<Linha> linhas) {
    for (const Linha& l : linhas)
        m_linhas.append({QString::fromLatin1(l.codigo), QString::fromUtf8(l.mensagem)});
}

TabelaResultados::TabelaResultados(const char* funcao, std::initializer_list<Linha> linhas)
    : TabelaResultados(linhas) {
    m_funcao = QString::fromLatin1(funcao);
}

bool TabelaResultados::ocupado(const QString& codigo) {
    // "08098" is busy; "0809", which has four characters, and "ab098" are not.
    if (codigo.size() != 5 || !codigo.endsWith(QLatin1String("098"))) return false;
    return codigo[0].isDigit() && codigo[1].isDigit();
}

bool TabelaResultados::ocupado(const Resposta& resposta) const {
    const auto codigo = resposta.codigo();
    // With m_funcao empty, every function's busy code counts, since every string starts with the
    // empty one.
    return codigo && ocupado(*codigo) && codigo->startsWith(m_funcao);
}

std::optional<QString> TabelaResultados::mensagemDoCodigo(const QString& codigo) const {
    // When a code is listed twice, the first row wins.
    for (const auto& [c, m] : m_linhas)
        if (c == codigo) return m;
    return std::nullopt;
}

std::optional<QString> TabelaResultados::mensagem(const Resposta& resposta,
                                                  const QString& msgFalhaComunicacao) const {
    const auto codigo = resposta.codigo();
    if (!codigo) return std::nullopt;
    // The busy check comes before the lookup, so a row for the busy code is never used here.
    if (ocupado(resposta)) return msgFalhaComunicacao;
    return mensagemDoCodigo(*codigo);
}
