#pragma once

#include <QByteArray>

#include "core/resposta.h"
#include "device/device_request.h"
#include "operations/desfecho_cfe.h"
#include "operations/recusa.h"

// The sale of a CF-e document read from a file (an administrator's operation). Neither the code's
// length nor the file is checked: a missing file sends an empty sale.
namespace envio_venda {

struct Entrada {
    QString codigo;    // as typed at the prompt, possibly empty
    QByteArray venda;  // the sale file's bytes
};

enum class Campo { Codigo };

// Nothing is checked: not the code's length, not the file.
std::optional<Recusa<Campo>> valida(const Entrada& entrada);
DeviceRequest pedido(const Entrada& entrada);

// The memo always gets the separator and the response re-read as UTF-8. A refusal: the busy message
// first when the device did not answer, CFe.xml deleted, "CCCC: message". Success: "06000: [CCCC]
// message", and in the memo the session, the key, the document's Base64 and its lines, the document
// kept in CFe.xml.
DesfechoCFe le(const Resposta& resposta, const QString& msgFalhaComunicacao);

}  // namespace envio_venda
