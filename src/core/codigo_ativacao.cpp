/*
 * Trims and measures the activation code, and hands a long enough code, trimmed, to the mask so it
 * is hidden from then on.
 */
#include "core/codigo_ativacao.h"

#include "core/mascara_segredos.h"

QString trimCode(const QString& text) {
    // Every character at or below U+0020 is trimmed, blanks and controls alike, but U+00A0 is
    // kept.
    auto blankOrControl = [](QChar c) { return c.unicode() <= 0x20; };
    qsizetype begin = 0, end = text.size();
    while (begin < end && blankOrControl(text[begin])) ++begin;
    while (end > begin && blankOrControl(text[end - 1])) --end;
    return text.mid(begin, end - begin);
}

bool codigoCurto(const QString& text) {
    // For example "  abc\t" trims to "abc", 3 characters, below 8, so it is short.
    return trimCode(text).size() < kCodigoMinimo;
}

void conheceCodigo(const QString& text) {
    if (!codigoCurto(text)) mascara::conhece(trimCode(text));
}

QString msgCodigoCurto() {
    return QStringLiteral("Código de Ativação deve ter no mínimo 8 caracteres.");
}

QString msgNovoCodigoCurto() {
    return QStringLiteral("Novo código de ativação deve ter no mínimo 8 caracteres.");
}
