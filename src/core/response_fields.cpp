/*
 * Splits device responses at '|' and formats fields for the status line and the SEFAZ window.
 * CamposRetorno holds the split fields: at() throws CampoAusente past the end, while value()
 * returns an empty string. mensagemSefaz reads only through value(), so a short response gives
 * nullopt or empty parts instead of an exception. Texts are re-read as UTF-8 and masked before
 * they are shown.
 */
#include "core/response_fields.h"

#include "core/ansi_codec.h"
#include "core/mascara_segredos.h"

int ExtractStrings2(const QSet<QChar>& separators, const QSet<QChar>& skip, const QString& text,
                    QStringList* list) {
    if (text.isEmpty() || !list) return 0;
    int count = 0;
    qsizetype pos = 0;
    const qsizetype end = text.size();
    for (;;) {
        while (pos < end && skip.contains(text[pos])) ++pos;
        const qsizetype start = pos;
        // Only 8-bit characters can be separators; the end of the text always is one.
        while (pos < end && !(text[pos].unicode() <= 0xFF && separators.contains(text[pos]))) ++pos;
        list->append(text.mid(start, pos - start));
        ++count;
        // The end test comes before stepping over the separator, so "a|" gives "a" and then a last
        // empty field, for a count of 2.
        if (pos >= end) break;
        ++pos;
    }
    return count;
}

CampoAusente::CampoAusente(int index) : std::out_of_range("campo " + std::to_string(index) + " ausente") {}

CamposRetorno::CamposRetorno(const QString& retorno) {
    ExtractStrings2({QLatin1Char('|')}, {}, retorno, &m_items);
}

const QString& CamposRetorno::at(int index) const {
    if (index < 0 || index >= m_items.size()) throw CampoAusente(index);
    return m_items[index];
}

QString CamposRetorno::value(int index) const {
    return m_items.value(index);
}

QString textoStatus(const QString& text) {
    const QString t = mascara::texto(ansi::reReadAsUtf8(text));  // whole, before it is cut
    // A 200-character text gives its first 110 characters followed by " ...".
    return t.size() <= 110 ? t : t.left(110) + QStringLiteral(" ...");
}

std::optional<QString> mensagemSefaz(const CamposRetorno& campos) {
    // With fewer than two items there is no result code to test, so there is no SEFAZ text.
    if (campos.size() < 2) return std::nullopt;
    const bool association = campos.value(1).startsWith(QStringLiteral("130"));
    const QString code = campos.value(association ? 4 : 3);
    if (code.isEmpty()) return std::nullopt;
    const QString message = campos.value(association ? 5 : 4);
    return QStringLiteral("Código: ") + mascara::texto(ansi::reReadAsUtf8(code)) + QStringLiteral("\n\n") +
           mascara::texto(ansi::reReadAsUtf8(message));
}
