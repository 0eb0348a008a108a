#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// A memo's lines as a text file: each line ended by CR LF, in Windows-1252 when every character
// fits it, otherwise in UTF-8 behind a byte-order mark, so that no character is lost.
QByteArray bytesDoMemo(const QStringList& linhas);

// Writes the lines to path as bytesDoMemo gives them, replacing the file at once: a write that
// fails leaves an earlier file as it was. False when the file could not be written.
bool gravaMemo(const QString& path, const QStringList& linhas);
