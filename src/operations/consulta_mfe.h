#pragma once

#include "core/resposta.h"
#include "device/device_request.h"
#include "operations/desfecho.h"

// The device query: is the device in operation? It needs no activation code.
namespace consulta_mfe {

struct Resultado : Desfecho {
    bool emOperacao = false;  // the device answered "08000"
};

DeviceRequest pedido();
// msgFalhaComunicacao: what the access mode in force says when the device does not answer.
Resultado le(const Resposta& resposta, const QString& msgFalhaComunicacao);

}  // namespace consulta_mfe
