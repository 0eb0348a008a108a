#pragma once

#include <QByteArray>
#include <optional>

#include "core/resposta.h"
#include "device/device_request.h"
#include "operations/desfecho_cfe.h"
#include "operations/recusa.h"

// The session query: the device gives back the response it stored for an earlier session, and when
// that was a sale, its CF-e document.
namespace consulta_sessao {

struct Entrada {
    QString sessao;  // the session's number, as typed
    QString codigo;  // the prompt's code
};

enum class Campo { Sessao, Codigo };

// The session field, trimmed, checked before the code is asked: empty is refused (the field keeps its
// text and takes the focus).
std::optional<Recusa<Campo>> validaSessao(const QString& sessao);
// The session, then the activation code: shorter than the device accepts is refused.
std::optional<Recusa<Campo>> valida(const Entrada& entrada);

// The title of the page while the query runs.
QString titulo();

// The session's number read as a number (not one: 0).
DeviceRequest pedido(const Entrada& entrada);

// A stored sale with a well-formed document, for a reader that lists it apart from the memo.
struct VendaArmazenada {
    QString sessao;  // the sale's own session (item 0), re-read as UTF-8
    QString chave;   // item 8, re-read as UTF-8
    QByteArray documento;
    QStringList linhas;  // the document's text lines
};

struct Desfecho : DesfechoCFe {
    // The stored response of the queried session, as received; nothing when the device answered
    // the query itself (the session was not found, the code was refused, the device did not answer).
    std::optional<QString> respostaArmazenada;
    // The sale the stored response holds, when it is a sale with a well-formed document.
    std::optional<VendaArmazenada> venda;
};

// A response with the query's own session number: its message. A stored response: in the memo the
// separator and the response as received; a sale ("06000") adds its session, key and document lines
// and keeps the document in CFe.xml; anything else keeps the response's fields in CFe.xml, one per
// line, after the busy message when the device did not answer. "Abrir no Navegador" is not changed.
Desfecho le(const Resposta& resposta, const QString& msgFalhaComunicacao);

}  // namespace consulta_sessao
