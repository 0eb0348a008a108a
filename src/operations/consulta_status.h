#pragma once

#include <QList>
#include <optional>

#include "core/resposta.h"
#include "core/status_listing.h"
#include "device/device_request.h"
#include "operations/desfecho.h"
#include "operations/recusa.h"

// The operational status, in the SAT layout (consulta_status::sat) or in the MFE's extended layout
// (consulta_status::mfe): two operations that take the same code and answer with the same codes.
namespace consulta_status {

// The two layouts, for a caller that names the one it runs.
enum class Leiaute { SAT, MFE };

struct Entrada {
    QString codigo;  // the prompt's code
};
enum class Campo { Codigo };

// A code shorter than the device accepts is refused with the new code's message (the status page
// has always said so); the page has no field to empty.
std::optional<Recusa<Campo>> valida(const Entrada& entrada);

struct Desfecho : ::Desfecho {
    // The status fields of a successful answer ("10000"), as the listing is made of them.
    std::optional<QList<ItemStatus>> itens;
};

namespace sat {
using consulta_status::Campo;
using consulta_status::Desfecho;
using consulta_status::Entrada;
using consulta_status::valida;
DeviceRequest pedido(const Entrada& entrada);
// A listing on success; the table's message (and the code forgotten) for a refusal or no answer.
Desfecho le(const Resposta& resposta, const QString& msgFalhaComunicacao);
}  // namespace sat

namespace mfe {
using consulta_status::Campo;
using consulta_status::Desfecho;
using consulta_status::Entrada;
using consulta_status::valida;
DeviceRequest pedido(const Entrada& entrada);
// As the SAT layout's, but the listing is emptied to a single blank line before the answer is
// judged.
Desfecho le(const Resposta& resposta, const QString& msgFalhaComunicacao);
}  // namespace mfe

}  // namespace consulta_status
