#pragma once

#include <chrono>
#include <memory>
#include <optional>

#include "core/resposta.h"
#include "device/device_request.h"

class DeviceAccess;

// A device call bounded in time, for the monitoring check: made on a thread of its own and waited
// for at most `prazo`. nullopt when the time ran out: the call is journaled as unanswered and its
// thread is left to it (the program then ends at once, so that a call stuck in the driver library
// does not keep it alive). An Integrador exchange gets a wait a little shorter than the bound, so
// that it gives up and withdraws its request by itself; its answer then carries SemResposta (and
// only a loop that does not end is given up, a little past the bound).
std::optional<Resposta> chamaComPrazo(const std::shared_ptr<DeviceAccess>& device,
                                      const DeviceRequest& pedido, std::chrono::milliseconds prazo);
