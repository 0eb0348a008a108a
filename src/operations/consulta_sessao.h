#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

#include "core/resposta.h"
#include "device/device_request.h"
#include "operations/desfecho.h"

// The session query: the answer the device stored for an earlier session, and the CF-e document a
// stored sale carries.
namespace consulta_sessao {

struct Resultado : Desfecho {
    // The device answered the query itself (no such session, the code refused, ...) instead of
    // handing over a stored answer.
    bool respostaPropria = false;
    std::optional<QString> armazenada;  // the stored answer, as it came
    QString sessao;                     // the stored sale's session and key, when it holds a document
    QString chave;
    std::optional<QByteArray> documento;  // the stored sale's CF-e, decoded
};

DeviceRequest pedido(const QString& codigo, int numero);
// The query's own answer starts with the session number the query was made with; any other answer
// is the stored one.
Resultado le(const Resposta& resposta, const QString& msgFalhaComunicacao);

}  // namespace consulta_sessao
