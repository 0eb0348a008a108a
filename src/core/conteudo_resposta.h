#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>
#include <optional>

// The contents a device answer carries in Base64: a CF-e document, the device's log.

// Strict Base64 of the standard alphabet, padded to whole groups of four: line breaks and blanks
// are passed over; any other character outside the alphabet, a group cut short or padding out of
// place gives nothing.
std::optional<QByteArray> decodificaBase64(QStringView campo);

// Whether the bytes are one well-formed XML document, read as the program shows documents (UTF-8
// when they are valid UTF-8, Windows-1252 otherwise). Binary bytes are not.
bool isXmlBemFormado(const QByteArray& documento);

// "O conteúdo da resposta não pôde ser decodificado."
QString msgConteudoNaoDecodificado();
