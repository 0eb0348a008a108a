#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <optional>
#include <vector>

#include "emulator.h"

// One request file of the Integrador exchange, read and mapped onto a device command.
struct IntegradorRequest {
    QString identifier;  // as written, possibly with leading zeros
    QString method;      // the Nome of Metodo
    QList<QPair<QString, QString>> params;
};

struct RequestParse {
    std::optional<IntegradorRequest> request;
    QString identifier;  // whatever could be read, also when the file is rejected
    QString error;
};

// Request files are Windows-1252 although their declaration names utf-8; a file that is valid
// UTF-8 (with or without byte-order mark) is read as UTF-8.
QString decodeRequestBytes(const QByteArray& bytes);

RequestParse parseIntegradorRequest(const QByteArray& bytes);

struct DeviceCommand {
    mfe_emu::Function function;
    std::int32_t numeroSessao = 0;
    std::vector<mfe_emu::Arg> args;
};

// Maps the method and its named parameters onto the command; on failure returns nothing and
// sets error to the text of the error answer.
std::optional<DeviceCommand> toDeviceCommand(const IntegradorRequest& request, QString& error);
