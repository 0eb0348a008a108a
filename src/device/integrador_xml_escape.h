#pragma once

#include <QByteArray>
#include <QByteArrayView>

// Puts user values into an Integrador request so that the file always parses and the service reads
// back the very value that was passed. Both work on Windows-1252 bytes and keep every byte above
// 0x7F as it is.
namespace integrador_xml {

// Element content: "&", "<" and ">" become entities, a carriage return becomes "&#13;" (a parser
// would otherwise turn it into a line feed). Control characters that XML 1.0 cannot carry in any
// form (below 0x20 except tab, line feed and carriage return) are left out.
QByteArray escapeText(QByteArrayView value);

// A CDATA section holding the value: every "]]>" is split across two sections so that the first
// one does not end early. Control characters that XML 1.0 cannot carry are left out. Line ends stay
// raw: the value is itself an XML document, whose meaning a parser's line-end handling keeps.
QByteArray cdataSection(QByteArrayView value);

}  // namespace integrador_xml
