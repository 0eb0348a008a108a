#pragma once

#include <QString>

// The activation code: the device's password, typed for each operation and never stored. It is
// measured and sent without leading and trailing blanks and control characters.
QString trimCode(const QString& text);

inline constexpr int kCodigoMinimo = 8;   // characters, after trimming
inline constexpr int kCodigoMaximo = 32;  // what the code edits take

// True when the trimmed code is shorter than the device accepts.
bool codigoCurto(const QString& text);

// A code typed for this run, once the device may receive it (long enough): masked wherever it
// appears from now on (mascara::conhece), in this process's memory only.
void conheceCodigo(const QString& text);

// The two messages of the length rule.
QString msgCodigoCurto();      // "Código de Ativação deve ter no mínimo 8 caracteres."
QString msgNovoCodigoCurto();  // "Novo código de ativação deve ter no mínimo 8 caracteres."
