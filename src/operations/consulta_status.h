#pragma once

#include "core/resposta.h"
#include "device/device_request.h"
#include "operations/desfecho.h"

// The operational status, in the SAT layout or in the MFE's extended layout.
namespace consulta_status {

enum class Leiaute { SAT, MFE };

DeviceRequest pedido(Leiaute leiaute, const QString& codigo);
// A listing on success; the table's message (and the code forgotten) for a refusal or no answer.
// The MFE layout empties the listing to a single blank line before the answer is judged.
Desfecho le(Leiaute leiaute, const Resposta& resposta, const QString& msgFalhaComunicacao);

}  // namespace consulta_status
