#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

#include "operations/desfecho.h"

// What the operations on a CF-e document (the end-to-end tests, the sale, the cancellation, the
// session query) give back: their messages and memo lines, and what becomes of CFe.xml beside the
// program and of "Abrir no Navegador". A window shows it in this order: the memo lines, CFe.xml
// deleted, the messages, the SEFAZ window, the undecodable content, CFe.xml written.
struct ResultadoCFe : Desfecho {
    // The device reported an error: CFe.xml is deleted, so no stale document is offered.
    bool apagaCFe = false;
    // The SEFAZ message window follows the messages.
    bool mostraSefaz = false;
    // The document field held something that is not a document: msgConteudoNaoDecodificado() is
    // shown, nothing is kept and "Abrir no Navegador" is disabled.
    bool naoDecodificado = false;
    // The bytes CFe.xml is replaced with.
    std::optional<QByteArray> cfe;
    // "Abrir no Navegador" is enabled once cfe is written.
    bool habilitaNavegador = false;
};

// The memo's separator line: 54 hyphens.
QString separadorCFe();

// The document's lines between two separators.
QStringList documentoEntreSeparadores(const QByteArray& documento);
