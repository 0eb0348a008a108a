/*
 * Recognises a byte-order mark at the start of text bytes, skips it and decodes the rest in its
 * encoding. It also checks whether bytes are well-formed UTF-8.
 */
#include "core/text_encoding.h"

#include <QStringDecoder>

namespace text_encoding {

ByteOrderMark byteOrderMark(QByteArrayView bytes) {
    // The three UTF-8 bytes are tested first; they cannot be confused with the UTF-16 marks, which
    // start with FF or FE.
    if (bytes.startsWith("\xEF\xBB\xBF")) return ByteOrderMark::Utf8;
    if (bytes.startsWith("\xFF\xFE")) return ByteOrderMark::Utf16LE;
    if (bytes.startsWith("\xFE\xFF")) return ByteOrderMark::Utf16BE;
    return ByteOrderMark::None;
}

qsizetype markLength(ByteOrderMark mark) {
    switch (mark) {
        case ByteOrderMark::Utf8:
            return 3;
        case ByteOrderMark::Utf16LE:
        case ByteOrderMark::Utf16BE:
            return 2;
        case ByteOrderMark::None:
            break;
    }
    return 0;
}

QString decodeAfterMark(QByteArrayView bytes, ByteOrderMark mark) {
    // qMin keeps sliced in range when the view is shorter than the mark passed, as happens when a
    // caller passes a mark that the bytes do not carry.
    const QByteArrayView text = bytes.sliced(qMin(markLength(mark), bytes.size()));
    switch (mark) {
        case ByteOrderMark::Utf8:
            return QString::fromUtf8(text);
        case ByteOrderMark::Utf16LE:
            return QStringDecoder(QStringConverter::Utf16LE).decode(text);
        case ByteOrderMark::Utf16BE:
            return QStringDecoder(QStringConverter::Utf16BE).decode(text);
        case ByteOrderMark::None:
            break;
    }
    return {};
}

bool isValidUtf8(QByteArrayView bytes) {
    // Stateless keeps no partial sequence for later input, so bytes that end mid-sequence count as
    // an error; the decoded text itself is thrown away.
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    const QString ignored = decoder.decode(bytes);
    return !decoder.hasError();
}

}  // namespace text_encoding
