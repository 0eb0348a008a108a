/*
 * Splits texts into the lines a memo shows, and shortens an over-long line for display.
 */
#include "core/memo_text.h"

QStringList memoLines(const QStringList& texts) {
    QStringList out;
    for (const QString& text : texts) {
        qsizetype start = 0;
        for (;;) {
            qsizetype end = start;
            while (end < text.size() && text[end] != u'\r' && text[end] != u'\n') ++end;
            out.append(text.mid(start, end - start));
            if (end == text.size()) break;
            // A CR followed by LF is skipped as one break. A trailing break yields a final empty
            // line ("a\n" gives "a" and ""), and an empty text yields one empty line.
            start = end + (text[end] == u'\r' && end + 1 < text.size() && text[end + 1] == u'\n' ? 2 : 1);
        }
    }
    return out;
}

QString shownLine(const QString& line) {
    if (line.size() <= kMemoLineLimit) return line;
    qsizetype shown = kMemoLineLimit;
    // A high surrogate at the cut would split its pair, so it is dropped: only 9999 characters are
    // kept.
    if (line[shown - 1].isHighSurrogate()) --shown;
    return line.left(shown) + QStringLiteral("… (%1 caracteres)").arg(line.size());
}
