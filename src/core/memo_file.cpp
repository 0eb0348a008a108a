#include "core/memo_file.h"

#include "core/ansi_codec.h"
#include "core/atomic_file.h"

QByteArray bytesDoMemo(const QStringList& linhas) {
    QString texto;
    for (const QString& linha : linhas) texto += linha + QStringLiteral("\r\n");
    const QByteArray ansiBytes = ansi::fromUnicode(texto);
    if (ansi::toUnicode(ansiBytes) == texto) return ansiBytes;
    return QByteArray("\xEF\xBB\xBF") + texto.toUtf8();
}

bool gravaMemo(const QString& path, const QStringList& linhas) {
    return atomic_file::write(path, bytesDoMemo(linhas));
}
