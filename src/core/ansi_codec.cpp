#include "core/ansi_codec.h"

#include <QHash>
#include <array>

#include "core/text_encoding.h"

namespace ansi {
namespace {

// 0x80-0x9F of Windows-1252; the unassigned bytes keep their C1 control characters.
constexpr std::array<char16_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

char16_t decodeByte(unsigned char b) {
    return (b >= 0x80 && b <= 0x9F) ? kHighControls[b - 0x80] : char16_t(b);
}

const QHash<char16_t, char>& reverseTable() {
    static const QHash<char16_t, char> table = [] {
        QHash<char16_t, char> t;
        for (int b = 0x80; b <= 0x9F; ++b) t.insert(kHighControls[b - 0x80], char(b));
        return t;
    }();
    return table;
}

}  // namespace

QString toUnicode(QByteArrayView bytes) {
    QString out(bytes.size(), Qt::Uninitialized);
    QChar* dst = out.data();
    for (qsizetype i = 0; i < bytes.size(); ++i)
        dst[i] = QChar(decodeByte(static_cast<unsigned char>(bytes[i])));
    return out;
}

QByteArray fromUnicode(QStringView text) {
    // One byte per character, written in place: a device answer can be megabytes long.
    QByteArray out(text.size(), Qt::Uninitialized);
    char* dst = out.data();
    const auto& reverse = reverseTable();
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t u = text[i].unicode();
        if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
            dst[i] = char(u);
        } else if (auto it = reverse.constFind(u); it != reverse.constEnd()) {
            dst[i] = it.value();
        } else {
            dst[i] = '?';
        }
    }
    return out;
}

QString reReadAsUtf8(QStringView text) {
    const QByteArray bytes = fromUnicode(text);
    // Text that is not UTF-8 was already right: a service that announced UTF-8 with a byte-order
    // mark, or a device that wrote its own code page. Decoding it again would only garble it.
    if (!text_encoding::isValidUtf8(bytes)) return text.toString();
    return QString::fromUtf8(bytes);
}

}  // namespace ansi
