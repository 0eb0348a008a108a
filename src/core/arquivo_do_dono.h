#pragma once

#include <QByteArray>
#include <QString>

// Writes a file that holds a password the device needs, readable and writable by its owner only
// (mode 0600 where the file system has modes), atomically: the file is whole or untouched. False
// with the system's reason in *erro when it could not be written.
bool gravaArquivoDoDono(const QString& path, const QByteArray& bytes, QString* erro = nullptr);
