#pragma once

#include <QString>
#include <optional>

class Resposta;

// The failure kind of a call, as the JSON's "falha" gives it: why no answer can be read.
namespace falha {

inline constexpr char kOcupado[] = "ocupado";               // the device answered its busy code
inline constexpr char kSemResposta[] = "sem_resposta";      // nothing answered in time
inline constexpr char kSemBiblioteca[] = "sem_biblioteca";  // the library or the folders are missing
inline constexpr char kIlegivel[] = "ilegivel";             // the answer was unreadable

// The kind for what a call gave back; nullopt for an answer (a five-digit code that is not a busy
// code). This is the one place the command line takes the kind from: the call's own kind
// (Resposta::falha), else what the text shows.
std::optional<QString> daResposta(const Resposta& resposta);

// What is wrong with an unreadable answer: "resposta sem separadores", "resposta com N campos".
QString motivoIlegivel(const Resposta& resposta);

// "Resposta ilegível do MFE: " and the reason.
QString msgIlegivel(const Resposta& resposta);

}  // namespace falha
