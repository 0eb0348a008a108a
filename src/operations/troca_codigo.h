#pragma once

#include <QString>
#include <optional>

#include "core/resposta.h"
#include "device/device_request.h"
#include "operations/desfecho.h"
#include "operations/recusa.h"

// Change of the activation code, proven with the current code or with the device's emergency code.
// Only the new code is checked; the code that proves the change is sent whatever its length. The
// change goes without the access check.
namespace troca_codigo {

struct Entrada {
    QString codigo;           // the current or the emergency code, as typed
    bool emergencia = false;  // the code is the emergency code
    QString novo;             // the new code, as typed
    QString confirmacao;      // the new code typed again
};

// NovoCodigo is both new-code edits: the first is the one focused.
enum class Campo { NovoCodigo };

// The checks in their order: the new code's length, then the new code and its confirmation equal.
std::optional<Recusa<Campo>> valida(const Entrada& entrada);

// The kind of code the change is proven with: 1 the current activation code, 2 the emergency code.
int opcao(bool emergencia);

DeviceRequest pedido(const Entrada& entrada);

struct Desfecho : ::Desfecho {
    // The device changed the code (18000 with its message): the page locks again. Any other answer,
    // and one that ends before its message, leaves it open for another try.
    bool trocado = false;
};
// "code: message" whatever the code (the busy code too).
Desfecho le(const Resposta& resposta, const QString& msgFalhaComunicacao);

}  // namespace troca_codigo
