/*
 * Resposta keeps the raw response, the session number and the failure kind, and splits the
 * response once into CamposRetorno when it is built. Each field accessor checks has() before
 * reading through value(), so an absent field gives nullopt or an empty text instead of an
 * exception. The two message builders follow the same rule.
 */
#include "core/resposta.h"

#include "core/ansi_codec.h"

Resposta::Resposta(const QString& retorno, const QString& numSessao, FalhaChamada falha)
    : m_retorno(retorno), m_numSessao(numSessao), m_falha(falha), m_campos(retorno) {}

std::optional<QString> Resposta::campo(int index) const {
    if (!has(index)) return std::nullopt;
    return m_campos.value(index);
}

QString Resposta::texto(int index) const {
    return has(index) ? ansi::reReadAsUtf8(m_campos.value(index)) : QString();
}

std::optional<int> Resposta::inteiro(int index) const {
    if (!has(index)) return std::nullopt;
    bool ok = false;
    // Blanks around the number are trimmed: " 12" gives 12, while "12a" or an empty field gives
    // nullopt.
    const int value = m_campos.value(index).trimmed().toInt(&ok, 10);
    return ok ? std::optional<int>(value) : std::nullopt;
}

bool Resposta::codigoIgual(const char* codigo) const {
    return has(1) && m_campos.value(1) == QLatin1String(codigo);
}

std::optional<QString> codigoEMensagem(const Resposta& resposta) {
    if (!resposta.has(2)) return std::nullopt;
    return resposta.texto(1) + QStringLiteral(": ") + resposta.texto(2);
}

std::optional<QString> codigoAvisoEMensagem(const Resposta& resposta) {
    if (!resposta.has(3)) return std::nullopt;
    const QString aviso = resposta.campo(2).value_or(QString());
    QString out = resposta.texto(1) + QStringLiteral(": ");
    if (aviso != QLatin1String("0000"))
        out += QLatin1Char('[') + ansi::reReadAsUtf8(aviso) + QStringLiteral("] ");
    return out + resposta.texto(3);
}
