#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

// CNPJ check digits (modulo 11). False for any length but 14, for the ten strings of fourteen equal
// digits, for a non-digit and for wrong check digits. Never throws.
bool isCNPJ(const QString& text);

// Nesting deeper than this is indented no further: a real CF-e nests under ten levels, and the
// indentation of a document nested thousands deep would otherwise grow with the square of its depth.
inline constexpr int kMaxIndentLevels = 32;

// The same document, one element per line, each nesting level indented by two spaces up to
// kMaxIndentLevels, every line ended by CRLF (line breaks inside text content are kept as they
// are). Time and memory grow in proportion to the text. Not well-formed XML: nullopt and the
// parser's error text in *error.
std::optional<QString> FormatXMLString(const QString& xml, QString* error = nullptr);
