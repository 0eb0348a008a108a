/*
 * Builds the usage text of an option and reads numeric option values and positional arguments,
 * each parsed as a base-10 integer.
 */
#include "cli/opcao.h"

QString Opcao::uso() const {
    const QStringList nomes = m_linha.names();
    // The short name when there is one: "-o ARQUIVO".
    QString nome = nomes.constFirst();
    // Any one-letter name wins, the last one if there are several: names {"o", "saida"} give "-o".
    for (const QString& n : nomes)
        if (n.size() == 1) nome = n;
    QString texto = (nome.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + nome;
    if (!m_linha.valueName().isEmpty()) texto += QLatin1Char(' ') + m_linha.valueName();
    return texto;
}

std::optional<int> OpcaoNumero::le(const QCommandLineParser& parser) const {
    if (!parser.isSet(linha())) return m_padrao;
    bool ok = false;
    const int n = parser.value(linha()).toInt(&ok, 10);
    // "abc" or "-3" give nullopt, while an unset option gives the default instead.
    if (!ok || n < 0) return std::nullopt;
    return n;
}

std::optional<int> Argumento::le(const QString& valor) const {
    bool ok = false;
    const int n = valor.toInt(&ok, 10);
    if (!ok || n < minimo || n > maximo) return std::nullopt;
    return n;
}
