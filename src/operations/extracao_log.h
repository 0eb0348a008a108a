#pragma once

#include "core/resposta.h"
#include "device/device_request.h"
#include "operations/desfecho.h"
#include "operations/recusa.h"

// The device's log, whole (extracao_log::inteiro) or reduced to its last SuperLog block
// (extracao_log::superlog): two operations that send the same request and read the answer each its
// way.
namespace extracao_log {

// The two readings, for a caller that names the one it runs.
enum class Modo { LogInteiro, SuperLog };

struct Entrada {
    QString codigo;  // the prompt's code
};
enum class Campo { Codigo };

// A code shorter than the device accepts is refused; the page has no field to empty.
std::optional<Recusa<Campo>> valida(const Entrada& entrada);
DeviceRequest pedido(const Entrada& entrada);

// The refused code's and the busy code's messages; on success the log's lines, or, when the log
// field is not Base64, msgConteudoNaoDecodificado() and no lines.
namespace inteiro {
using extracao_log::Campo;
using extracao_log::Entrada;
using extracao_log::pedido;
using extracao_log::valida;
Desfecho le(const Resposta& resposta, const QString& msgFalhaComunicacao);
}  // namespace inteiro

namespace superlog {
using extracao_log::Campo;
using extracao_log::Entrada;
using extracao_log::pedido;
using extracao_log::valida;
Desfecho le(const Resposta& resposta, const QString& msgFalhaComunicacao);
}  // namespace superlog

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
