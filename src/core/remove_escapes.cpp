#include "core/remove_escapes.h"

QString RemoveEscapes(QStringView text) {
    QString result;
    result.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != u'\\') {
            result.append(text[i]);
            continue;
        }
        // The escaped character goes too, unless it is a double quote, which the next step copies.
        if (i + 1 < text.size() && text[i + 1] != u'"') ++i;
    }
    return result;
}
