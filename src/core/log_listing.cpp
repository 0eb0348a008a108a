/*
 * Turns a decoded device log into display lines. The result is either the whole log closed by a
 * dashed line, or only the last block between the super-log start and end markers, with each
 * line's fixed-width prefix removed and an indent added.
 */
#include "core/log_listing.h"

#include "core/conteudo_resposta.h"

namespace {

constexpr QByteArrayView kInicioSuperLog = "SAT|info|================= SuperLog KODRA ==================";
constexpr QByteArrayView kFimSuperLog = "SAT|info|===================================================";
constexpr int kCabecaDaLinha = 24;  // "AAAAMMDDhhmmss|SAT|info|"

// The log's lines, split at every line feed. A line feed that ends the log closes its last line;
// a carriage return before a line feed belongs to the line break.
QList<QByteArray> linhas(const QByteArray& log) {
    QList<QByteArray> out = log.split('\n');
    // Without this, a trailing line feed would add an empty last line: "a\nb\n" gives ["a", "b"].
    if (!out.isEmpty() && out.last().isEmpty()) out.removeLast();
    for (QByteArray& linha : out)
        if (linha.endsWith('\r')) linha.chop(1);
    return out;
}

}  // namespace

std::optional<QByteArray> decodificaLog(const QString& campo) {
    return decodificaBase64(campo);
}

QString linhaDeFechoDoLog() {
    return QString(54, QLatin1Char('-'));
}

QStringList linhasDoLog(const QByteArray& log) {
    QStringList out;
    for (const QByteArray& linha : linhas(log)) out << QString::fromUtf8(linha);
    out << linhaDeFechoDoLog();
    return out;
}

QStringList linhasDoSuperLog(const QByteArray& log) {
    const QList<QByteArray> todas = linhas(log);
    qsizetype inicio = -1;
    // Scans backwards, so the last start marker in the log is the one used.
    for (qsizetype i = todas.size() - 1; i >= 0 && inicio < 0; --i)
        if (todas[i].contains(kInicioSuperLog)) inicio = i;
    qsizetype fim = -1;
    // The end marker is searched only from the start marker onward, so an end line before it is
    // ignored. With no start marker, inicio is -1 and the loop does not run.
    for (qsizetype i = inicio; inicio >= 0 && i < todas.size() && fim < 0; ++i)
        if (todas[i].contains(kFimSuperLog)) fim = i;
    // The message is the middle line of five.
    if (fim < 0)
        return {QString(), QString(), QStringLiteral("Não foi encontrado SuperLog neste trecho do Log"),
                QString(), QString()};
    QStringList out{QString()};
    for (qsizetype i = inicio; i <= fim; ++i)
        out << QStringLiteral("   ") + QString::fromUtf8(todas[i].mid(kCabecaDaLinha));
    return out;
}
