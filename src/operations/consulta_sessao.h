#pragma once

#include <QByteArray>
#include <optional>

#include "core/resposta.h"
#include "device/device_request.h"
#include "operations/recusa.h"
#include "operations/resultado_cfe.h"

// The session query: the device gives back the response it stored for an earlier session, and when
// that was a sale, its CF-e document.
namespace consulta_sessao {

enum class Campo { Sessao, Codigo };

// The session field, trimmed, checked before the code is asked: empty is refused (the field keeps its
// text and takes the focus).
std::optional<Recusa<Campo>> validaSessao(const QString& sessao);
// The activation code: shorter than the device accepts is refused.
std::optional<Recusa<Campo>> validaCodigo(const QString& codigo);

// The title of the page while the query runs.
QString titulo();

DeviceRequest pedido(const QString& codigo, int numero);

struct Resultado : ResultadoCFe {
    // The stored response of the queried session, as received; nothing when the device answered
    // the query itself (the session was not found, the code was refused, the device did not answer).
    std::optional<QString> respostaArmazenada;
    // The CF-e the stored response holds, when it is a sale with a well-formed document.
    std::optional<QByteArray> documento;
};

// A response with the query's own session number: its message. A stored response: in the memo the
// separator and the response as received; a sale ("06000") adds its session, key and document lines
// and keeps the document in CFe.xml; anything else keeps the response's fields in CFe.xml, one per
// line, after the busy message when the device did not answer. "Abrir no Navegador" is not changed.
Resultado le(const Resposta& resposta, const QString& msgFalhaComunicacao);

}  // namespace consulta_sessao
