#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

class PageHost;
class QLineEdit;

// The send shared by the two network pages. They differ only in the rows below: which files they
// write and which device function takes them.
namespace envio_rede {

// One configuration file in the program's folder.
struct Arquivo {
    QString nome;
    // The bytes to write; nullopt removes the file, so that a stale one is never sent.
    std::optional<QByteArray> conteudo;
};

enum class Funcao {
    Interface,     // ConfigurarInterfaceDeRede: the one file's text
    InterfaceMFE,  // ConfigurarInterfaceDeRedeMFE: Ethernet text, "|", 3G/GPRS text if any, "||"
};

// The activation code rule: a code shorter than the device takes shows its message, empties the
// edit, puts the focus there and gives false.
bool codigoAceito(PageHost& host, QLineEdit* codigo);

// Writes the files (owner-only: they may hold passwords), reads them back without line breaks and
// sends the data with the code as typed. Each failure shows its message and sends nothing: a file
// that cannot be written (its name and the reason), the first file missing, a file that cannot be
// read. Then the common call sequence: access check, call, the device's code and message (a
// four-character message field is a notice, and the text after it is shown), the tax authority's
// window, the status line last. The code edit is emptied once the device was called.
void envia(PageHost& host, QLineEdit* codigo, Funcao funcao, const QList<Arquivo>& arquivos);

}  // namespace envio_rede
