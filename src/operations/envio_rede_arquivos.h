#pragma once

#include <QList>
#include <QString>
#include <optional>

#include "operations/envio_rede.h"

namespace envio_rede {

// What writing a send's files gave: the texts read back, in the order of the files, or the message
// that stops the send before the device is called.
struct ArquivosGravados {
    std::optional<QString> falha;
    Textos textos;
};

// Writes the send's files in `pasta` through the atomic writer (owner-only: they may hold
// passwords) or removes them, then reads the written ones back without line breaks. The first file
// that cannot be written, or reads back missing or unreadable, stops it with its message; nothing
// after it is written or read.
ArquivosGravados gravaArquivos(const QString& pasta, const QList<Arquivo>& arquivos);

}  // namespace envio_rede
