#pragma once

#include <QString>
#include <optional>

#include "core/falha_chamada.h"

class Resposta;

// The failure kind of a call, as the JSON's "falha" gives it: why no answer can be read.
namespace falha {

// The kind for what a call gave back; nullopt for an answer (a five-digit code that is not a busy
// code). This is the one place the command line takes the kind from (falhaDaChamada).
std::optional<QString> daResposta(const Resposta& resposta);

// What is wrong with an unreadable answer: "resposta sem separadores", "resposta com N campos".
QString motivoIlegivel(const Resposta& resposta);

// "Resposta ilegível do MFE: " and the reason.
QString msgIlegivel(const Resposta& resposta);

}  // namespace falha
