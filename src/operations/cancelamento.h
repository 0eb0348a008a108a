#pragma once

#include <QByteArray>

#include "core/resposta.h"
#include "device/device_request.h"
#include "operations/desfecho_cfe.h"
#include "operations/recusa.h"

// The cancellation of the last sale, built from that sale's CF-e document (an administrator's
// operation). A file that could not be read or is not a document gives empty values.
namespace cancelamento {

struct Entrada {
    QString codigo;  // as typed at the prompt, possibly empty
    QByteArray cfe;  // the CF-e file's bytes
};

enum class Campo { Codigo };

// Nothing is checked: not the code's length, not the file (one that could not be read cancels
// with empty values).
std::optional<Recusa<Campo>> valida(const Entrada& entrada);
// The key and the cancellation document come from the CF-e.
DeviceRequest pedido(const Entrada& entrada);

// The memo always gets the response as received between separators. A refusal as the sale's; success:
// the device's message, and in the memo the document's Base64 and its lines, kept in CFe.xml.
DesfechoCFe le(const Resposta& resposta, const QString& msgFalhaComunicacao);

}  // namespace cancelamento
