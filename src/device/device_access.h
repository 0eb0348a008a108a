#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include "device/mfe_function.h"

// One way of carrying out a device function: the driver library or the Integrador exchange.
// Operations talk only to this interface and never know which one is behind it.
class DeviceAccess {
public:
    virtual ~DeviceAccess() = default;

    // Carries out one device function and returns the device's response string as 8-bit text in
    // the ANSI code page (fields separated by "|"). Every foreseen failure comes back as a text too.
    // Blocks until the device answers; may run on a worker thread, one call at a time.
    virtual QByteArray call(MfeFunction function, std::int32_t numeroSessao, const QList<MfeArg>& args) = 0;

    // The access mode as the settings file names it ("DLL", "INTEGRADOR"); empty for other devices.
    virtual QString accessMode() const { return {}; }
};
