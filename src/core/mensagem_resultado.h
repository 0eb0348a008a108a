#pragma once

#include <QString>
#include <optional>

class Resposta;

// The message of the operations that report every result alike. Nothing when the response ends
// before the message field (the status line already shows the raw response).

// Item 1, ": " and item 2.
std::optional<QString> mensagemDoResultado(const Resposta& resposta);
// The association's form: item 1, ": ", "[" item 2 "] " unless item 2 is "0000", item 3.
std::optional<QString> mensagemDaAssociacao(const Resposta& resposta);
