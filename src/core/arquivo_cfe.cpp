#include "core/arquivo_cfe.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

#include "core/resposta_documento.h"

QString caminhoCFeXml(const QString& programFolder) {
    return QDir(programFolder).filePath(QStringLiteral("CFe.xml"));
}

bool gravaCFeXml(const QString& programFolder, const QByteArray& documento, QString* error) {
    QSaveFile file(caminhoCFeXml(programFolder));
    if (!file.open(QIODevice::WriteOnly) || file.write(comLinhasCrLf(documento)) < 0 || !file.commit()) {
        if (error) *error = file.errorString();
        return false;
    }
    return true;
}

void apagaCFeXml(const QString& programFolder) {
    const QString path = caminhoCFeXml(programFolder);
    if (QFile::exists(path)) QFile::remove(path);
}
