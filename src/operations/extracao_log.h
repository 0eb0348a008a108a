#pragma once

#include "core/resposta.h"
#include "device/device_request.h"
#include "operations/desfecho.h"

// The device's log, whole or reduced to its last SuperLog block.
namespace extracao_log {

enum class Modo { LogInteiro, SuperLog };

DeviceRequest pedido(const QString& codigo);
Desfecho le(Modo modo, const Resposta& resposta, const QString& msgFalhaComunicacao);

}  // namespace extracao_log
