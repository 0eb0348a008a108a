/*
 * Decodes the Base64 contents of a device answer and checks whether decoded bytes form one
 * well-formed XML document. The XML is read through the same ANSI and UTF-8 conversion the program
 * uses to show documents.
 */
#include "core/conteudo_resposta.h"

#include <QXmlStreamReader>

#include "core/ansi_codec.h"

std::optional<QByteArray> decodificaBase64(QStringView campo) {
    QByteArray ascii = ansi::fromUnicode(campo);
    ascii.removeIf([](char c) { return c == '\r' || c == '\n' || c == ' ' || c == '\t'; });
    // Blanks were already removed, so "QUJD\r\n" becomes "QUJD" and decodes, while "QUJ" gives
    // nullopt before any decoding is tried.
    if (ascii.size() % 4 != 0) return std::nullopt;  // padded to whole groups of four
    auto decoded = QByteArray::fromBase64Encoding(std::move(ascii), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded) return std::nullopt;
    return std::move(decoded.decoded);
}

bool isXmlBemFormado(const QByteArray& documento) {
    // The text the memo shows: the encoding a declaration names does not count.
    QXmlStreamReader reader(ansi::reReadAsUtf8(ansi::toUnicode(documento)));
    // Stays false for a text with no element, such as an empty one, so that text is rejected even
    // when the reader reports no error.
    bool elemento = false;
    while (!reader.atEnd()) {
        if (reader.readNext() == QXmlStreamReader::StartElement) elemento = true;
    }
    return elemento && !reader.hasError();
}

QString msgConteudoNaoDecodificado() {
    return QStringLiteral("O conteúdo da resposta não pôde ser decodificado.");
}
