#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include "core/output_file.h"

// A memo's lines as a text file: each line ended by CR LF, in Windows-1252 when every character
// fits it, otherwise in UTF-8 behind a byte-order mark, so that no character is lost.
QByteArray bytesDoMemo(const QStringList& linhas);

// Writes the lines, as bytesDoMemo gives them, to the file the user named: only a regular file
// (or a new one) is written, a link followed to it; a folder, pipe, device or socket under the
// name is refused and left alone (output_file). *motivo says why it was not written.
output_file::Result gravaMemo(const QString& path, const QStringList& linhas, QString* motivo = nullptr);
