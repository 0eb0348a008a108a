#pragma once

#include "core/resposta.h"
#include "device/device_request.h"
#include "operations/desfecho.h"
#include "operations/recusa.h"

// The device's log, whole or reduced to its last SuperLog block.
namespace extracao_log {

enum class Modo { LogInteiro, SuperLog };

DeviceRequest pedido(const QString& codigo);
// The refused code's and the busy code's messages; on success the log's lines, or, when the log
// field is not Base64, msgConteudoNaoDecodificado() and no lines.
Desfecho le(Modo modo, const Resposta& resposta, const QString& msgFalhaComunicacao);

// Saving the listing: the file's name must be given (the refusal points at the button that
// chooses it).
enum class CampoGravacao { Escolha };
std::optional<Recusa<CampoGravacao>> validaGravacao(const QString& path);
// Writes the lines to the file the user named and says how it went: a folder, pipe, device or
// socket under the name is refused and left as it was (the message's second line says so).
Desfecho grava(const QString& path, const QStringList& linhas);
// "Erro ao tentar salvar o arquivo: " and the path.
QString msgErroAoSalvar(const QString& path);

}  // namespace extracao_log
