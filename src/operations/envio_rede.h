#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

#include "core/conf_rede_registro.h"
#include "core/resposta.h"
#include "core/user_file.h"
#include "operations/desfecho.h"
#include "operations/recusa.h"

// What the two network configurations share: the one input they check, the configuration files a
// send leaves in the program's folder, the messages that stop a send before the device is called,
// and the reading of the device's answer.
namespace envio_rede {

// Valor: a network value the documents cannot carry; the page shows the message and leaves every
// field as it is.
enum class Campo { Codigo, Valor };

// The activation code, measured trimmed; a short one is refused and its field emptied.
std::optional<Recusa<Campo>> validaCodigo(const QString& codigo);

// A value to be written, by the name of its element in the documents.
struct ValorDoDocumento {
    const char* nome;
    QString valor;
};
// The first value holding a character the documents cannot carry (a control character other than
// tab, line feed and carriage return), by the name of its element.
std::optional<Recusa<Campo>> validaValores(const QList<ValorDoDocumento>& valores);
// The page's Ethernet values, to be checked.
QList<ValorDoDocumento> valoresDaEthernet(const EthernetDaPagina& ethernet);

// One configuration file in the program's folder, as a send leaves it.
struct Arquivo {
    QString nome;
    // The bytes to write; nullopt removes the file, so that a stale one is never sent.
    std::optional<QByteArray> conteudo;
};

// Each file's text as it was read back without line breaks, in the order of the files; nullopt for
// a file the send removed.
using Textos = QList<std::optional<QByteArray>>;

// A file that could not be written: its name and the reason; nothing is sent.
QString msgNaoGravado(const QString& nome, const QString& erro);
// A file written that then reads back missing or unreadable; nothing for a file read whole.
std::optional<QString> msgLeitura(const QString& nome, const UserFile& lido);

// The device's answer. The busy code gives the communication failure; any other code, success
// included, "code: message" re-read as UTF-8, where a message field of exactly four characters is a
// notice code and the field after it is the message. Nothing for a response too short to say.
Desfecho le(const Resposta& resposta, const QString& msgFalhaComunicacao);

}  // namespace envio_rede
