/*
 * Keeps CFe.xml in the program folder: one function builds the path, a write turns line ends into
 * CRLF and replaces the file atomically with the shared mode, and deletion is skipped when the
 * file is absent.
 */
#include "core/arquivo_cfe.h"

#include <QDir>
#include <QFile>

#include "core/atomic_file.h"
#include "core/resposta_documento.h"

QString caminhoCFeXml(const QString& programFolder) {
    return QDir(programFolder).filePath(QStringLiteral("CFe.xml"));
}

bool gravaCFeXml(const QString& programFolder, const QByteArray& documento, QString* error) {
    return atomic_file::write(caminhoCFeXml(programFolder), comLinhasCrLf(documento),
                              atomic_file::Access::Shared, error);
}

void apagaCFeXml(const QString& programFolder) {
    const QString path = caminhoCFeXml(programFolder);
    if (QFile::exists(path)) QFile::remove(path);
}
