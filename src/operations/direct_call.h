#pragma once

#include "core/resposta.h"
#include "device/device_request.h"

class DeviceAccess;

// One device call made on the calling thread, for programs without a window (the command line, the
// report): a new session number, the device function, the response read. The window makes its calls
// through its own call sequence, which runs them on the device thread.
Resposta callDirect(DeviceAccess& device, const DeviceRequest& request);
