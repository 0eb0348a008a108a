#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>
#include <optional>

// A response file that the Integrador service writes into its Output folder, as far as this
// program reads it.
namespace integrador_response {

struct Content {
    QString identificador;  // Integrador/Identificador/Valor
    QString retorno;        // Integrador/Resposta/retorno
    QString erro;           // Integrador/Erro/Valor; not empty for an error answer
};

// The file's bytes as text: a byte-order mark selects UTF-8 or UTF-16 (either order); without one,
// every byte is a Windows-1252 character, so UTF-8 passes through byte for byte.
QString decode(const QByteArray& bytes);

// Parses a response document. A missing element reads as empty. Nothing when the text is not
// well-formed XML, or when a read element holds nested elements or more than one text part (text
// and a CDATA section, two CDATA sections, text around a comment); whitespace-only parts do not
// count.
std::optional<Content> parse(const QString& text);

// The identifier of a response from the first part of its file, for a file too large to be read
// whole: the value of Integrador/Identificador/Valor once that element has ended, as
// identifierValue reads it; -1 when the part does not hold it whole or is not XML up to there.
qint64 identifierInHead(const QString& head);

// The identifier read as a decimal integer (leading zeros do not count), or -1 when it is not one.
qint64 identifierValue(const QString& identificador);

}  // namespace integrador_response
