#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

#include "operations/desfecho.h"

struct DocumentoNaResposta;

// What the operations on a CF-e document (the end-to-end tests, the sale, the cancellation, the
// session query) give back: their messages and memo lines, and what becomes of CFe.xml beside the
// program and of "Abrir no Navegador". A window shows it in this order: the memo lines, CFe.xml
// deleted, the messages, the SEFAZ window, the undecodable content, CFe.xml written.
struct DesfechoCFe : Desfecho {
    // The device reported an error: CFe.xml is deleted, so no stale document is offered.
    bool apagaCFe = false;
    // The SEFAZ message window follows the messages.
    bool MostraMSefaz = false;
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

// What the reading does with "Abrir no Navegador" once the document is kept.
enum class Navegador { Habilita, Mantem };

// The ending every reading of a CF-e shares, once the device has answered with its document field:
// a field that is not a document is said so and nothing is kept; no document ends the reading;
// otherwise dispoe adds the operation's memo lines for the document (false: the document cannot be
// shown, nothing is kept) and the document is kept in CFe.xml, "Abrir no Navegador" as navegador
// says.
void terminaComCFe(DesfechoCFe& desfecho, const DocumentoNaResposta& leitura, Navegador navegador,
                   const std::function<bool(const QByteArray& documento, QStringList& linhas)>& dispoe);
