#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include "core/falha_chamada.h"
#include "device/mfe_function.h"

// A device call's text together with why it is no usable answer, when it is not one.
struct DeviceAnswer {
    QByteArray texto;
    FalhaChamada falha = FalhaChamada::Nenhuma;
};

// One way of carrying out a device function: the driver library or the Integrador exchange.
// Operations talk only to this interface and never know which one is behind it.
class DeviceAccess {
public:
    virtual ~DeviceAccess() = default;

    // Carries out one device function and returns the device's response string as 8-bit text in
    // the ANSI code page (fields separated by "|"). Every foreseen failure comes back as a text too.
    // Blocks until the device answers; may run on a worker thread, one call at a time.
    virtual QByteArray call(MfeFunction function, std::int32_t numeroSessao, const QList<MfeArg>& args) = 0;

    // The same call with its failure kind. An access that knows more than the text shows (the
    // exchange that gave up waiting writes the busy text; the library without the function writes
    // its own message) says so; by default the text alone tells (falhaDoTexto).
    virtual DeviceAnswer answer(MfeFunction function, std::int32_t numeroSessao, const QList<MfeArg>& args) {
        QByteArray texto = call(function, numeroSessao, args);
        const FalhaChamada falha = falhaDoTexto(texto);
        return {std::move(texto), falha};
    }

    // The access mode as the settings file names it ("DLL", "INTEGRADOR"); empty for other devices.
    virtual QString accessMode() const { return {}; }
};
