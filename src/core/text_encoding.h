#pragma once

#include <QByteArrayView>
#include <QString>

// Recognising how the bytes of a text file are encoded.
namespace text_encoding {

enum class ByteOrderMark { None, Utf8, Utf16LE, Utf16BE };

// The byte-order mark the bytes begin with.
ByteOrderMark byteOrderMark(QByteArrayView bytes);

// How many bytes the mark takes (0 for None).
qsizetype markLength(ByteOrderMark mark);

// The bytes after the mark, decoded in the mark's encoding (invalid sequences become U+FFFD).
// Empty for None: the caller decides what unmarked bytes are.
QString decodeAfterMark(QByteArrayView bytes, ByteOrderMark mark);

// True when the bytes are well-formed UTF-8 (overlong forms, surrogates and cut sequences are not).
bool isValidUtf8(QByteArrayView bytes);

}  // namespace text_encoding
