/*
 * Builds a memo's file bytes and writes them through output_file with shared access. A round trip
 * through the ANSI codec decides whether the text stays ANSI or becomes UTF-8 with a byte-order
 * mark.
 */
#include "core/memo_file.h"

#include "core/ansi_codec.h"

QByteArray bytesDoMemo(const QStringList& linhas) {
    QString texto;
    for (const QString& linha : linhas) texto += linha + QStringLiteral("\r\n");
    const QByteArray ansiBytes = ansi::fromUnicode(texto);
    // If decoding the ANSI bytes gives the same text back, no character was lost.
    if (ansi::toUnicode(ansiBytes) == texto) return ansiBytes;
    return QByteArray("\xEF\xBB\xBF") + texto.toUtf8();
}

output_file::Result gravaMemo(const QString& path, const QStringList& linhas, QString* motivo) {
    return output_file::write(path, bytesDoMemo(linhas), atomic_file::Access::Shared, motivo);
}
