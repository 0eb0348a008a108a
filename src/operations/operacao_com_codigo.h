#pragma once

#include <QString>
#include <optional>

#include "core/resposta.h"
#include "device/device_request.h"
#include "operations/desfecho.h"
#include "operations/recusa.h"

// The operations that take nothing but the activation code and report "code: message" whatever the
// result: block, unblock (deactivation is a block after a warning) and the basic software update.
namespace operacao_com_codigo {

enum class Operacao { Bloqueio, Desbloqueio, AtualizacaoSoftware };

struct Entrada {
    Operacao operacao;
    QString codigo;  // as typed
};

enum class Campo { Codigo };

// A code shorter than 8 characters is refused: the field emptied, the focus left where it was.
std::optional<Recusa<Campo>> valida(const Entrada& entrada);
// The operation's device function with the trimmed code.
DeviceRequest pedido(const Entrada& entrada);
// "code: message" whatever the code (the busy code too); nothing for a response that ends before
// its message.
Desfecho le(const Resposta& resposta, const QString& msgFalhaComunicacao);

}  // namespace operacao_com_codigo

// The warning asked before a deactivation: what to watch on the device and what to do then.
QString avisoDesativacao();
