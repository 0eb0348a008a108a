#pragma once

#include <optional>

#include "core/resposta.h"
#include "device/device_request.h"

struct Contexto;

// Makes the call on the access of the run; nullopt (the reason written) when the access mode
// reaches no device.
std::optional<Resposta> chama(Contexto& c, const DeviceRequest& pedido);
