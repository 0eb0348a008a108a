#pragma once

#include <optional>

#include "core/codigo_ativacao.h"
#include "operations/recusa.h"

// The length rule of the activation code as the operations apply it: a trimmed code shorter than
// the device accepts is refused, naming the operation's field. novo: the message of a new code.
template <typename Campo>
std::optional<Recusa<Campo>> recusaCodigoCurto(const QString& codigo, Campo campo, bool esvazia = true,
                                               bool novo = false) {
    if (!codigoCurto(codigo)) return std::nullopt;
    return Recusa<Campo>{novo ? msgNovoCodigoCurto() : msgCodigoCurto(), campo, esvazia};
}

// A code read once for whichever operations a command then runs (the command line's code source):
// the refusal a short code gets from the operations' own checks, with the code as its only field.
enum class CampoCodigo { Codigo };
inline std::optional<Recusa<CampoCodigo>> validaCodigoAvulso(const QString& codigo) {
    return recusaCodigoCurto(codigo, CampoCodigo::Codigo);
}
