#pragma once

#include <optional>

#include "core/resposta.h"
#include "device/device_request.h"
#include "operations/desfecho.h"
#include "operations/recusa.h"

// The device query: is the device in operation? It needs no activation code.
namespace consulta_mfe {

struct Entrada {};
enum class Campo {};

// Nothing to check.
std::optional<Recusa<Campo>> valida(const Entrada& entrada);
DeviceRequest pedido(const Entrada& entrada = {});

struct Desfecho : ::Desfecho {
    bool emOperacao = false;  // the device answered "08000"
};
// msgFalhaComunicacao: what the access mode in force says when the device does not answer.
Desfecho le(const Resposta& resposta, const QString& msgFalhaComunicacao);

}  // namespace consulta_mfe
