#pragma once

#include <QByteArray>
#include <QString>
#include <functional>
#include <optional>

#include "core/resposta.h"
#include "device/device_request.h"

class Acesso;
class DeviceAccess;

// One device call as an operation that makes its own calls sees it (the folder send, the report, every
// command): the answer, or nothing when no call was made (the access reaches no device, the window's
// access check refused, another call is running, the window is closing). The window's call sequence
// makes one (CallSequence::chamada), the programs without a window another (chamadaDireta); both go
// through chama() below. Tests give their own.
using Chamada = std::function<std::optional<Resposta>(const DeviceRequest&)>;

// The device function on one device, with the session number of the call: what runs on the device.
using NoDispositivo = std::function<QByteArray(DeviceAccess& device)>;
// Picks the device and runs the call on it: in place, or on another thread while the caller waits.
using Execucao = std::function<QByteArray(const NoDispositivo& noDispositivo)>;

// The road of every device call, the one place a session number is drawn: a new session number, the
// device function through the call journal, the answer decoded (ANSI code page) with its number.
// numSessao, when given, learns the number before the call is made (a caller that gives up waiting
// journals the call under it). Whatever executa throws passes through.
Resposta chama(const DeviceRequest& pedido, const Execucao& executa, QString* numSessao = nullptr);
// The same on one device, in place, on the calling thread.
Resposta chama(DeviceAccess& device, const DeviceRequest& pedido);

// The call of a program without a window: on this thread, on the device of the access. When the access
// reaches no device, semAcesso is told why and no call is made. The access must outlive the call.
Chamada chamadaDireta(const Acesso& acesso, std::function<void(const QString& motivo)> semAcesso);
