#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

// CNPJ check digits (modulo 11). False for any length but 14, for the ten strings of fourteen equal
// digits, for a non-digit and for wrong check digits. Never throws.
bool isCNPJ(const QString& text);

// The same document, one element per line, nesting indented by two spaces, every line ended by
// CRLF (line breaks inside text content are kept as they are). Not well-formed XML: nullopt and the
// parser's error text in *error.
std::optional<QString> FormatXMLString(const QString& xml, QString* error = nullptr);
