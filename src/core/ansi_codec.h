#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

// The program's one converter between wide text and the system's ANSI code page, which is
// Windows-1252 on every platform. Every byte 0x00-0xFF decodes to one character and encodes back
// to the same byte; the five bytes that Windows-1252 leaves unassigned map to U+0081, U+008D,
// U+008F, U+0090 and U+009D. Characters outside the code page encode as '?'.
namespace ansi {

QString toUnicode(QByteArrayView bytes);
QByteArray fromUnicode(QStringView text);

// Re-reads a device text as UTF-8: the text goes to ANSI bytes, and those bytes are decoded as
// UTF-8. Repairs UTF-8 that was widened byte by byte; a text whose bytes are not valid UTF-8 is
// returned unchanged.
QString reReadAsUtf8(QStringView text);

}  // namespace ansi
