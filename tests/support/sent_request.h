#pragma once

#include "operations/chamada.h"
#include "support/recording_device.h"

// A request as the device receives it: sent the way a program without a window sends it, on the
// calling thread, to a device that accepts it. For checking what an operation's request carries.
inline RecordingDevice::Call sentToDevice(const DeviceRequest& request) {
    RecordingDevice device;
    device.answerWithSession("00000|ok||");
    chama(device, request);
    return device.last();
}
