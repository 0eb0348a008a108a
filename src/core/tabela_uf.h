#pragma once

#include <QString>
#include <array>

// The 27 federative units in the order of the activation page's state list.
struct UnidadeFederativa {
    const char* codigoIbge;
    const char* sigla;
};

extern const std::array<UnidadeFederativa, 27> TabelaUF;
