/*
 * Turns raw bytes into XML element text or a CDATA section. Both paths drop the same control bytes
 * through one shared test; only element text also rewrites markup characters and carriage returns.
 */
#include "device/integrador_xml_escape.h"

namespace integrador_xml {
namespace {

bool forbiddenInXml(char c) {
    const auto u = static_cast<unsigned char>(c);
    // The unsigned cast matters because a plain char above 0x7F may be negative and would
    // otherwise count as below 0x20 and be dropped.
    return u < 0x20 && u != '\t' && u != '\n' && u != '\r';
}

}  // namespace

QByteArray escapeText(QByteArrayView value) {
    QByteArray out;
    // This reserves only the input size; each entity added grows the buffer further.
    out.reserve(value.size());
    for (char c : value) {
        switch (c) {
            case '&':
                out.append("&amp;");
                break;
            case '<':
                out.append("&lt;");
                break;
            case '>':
                out.append("&gt;");
                break;
            case '\r':
                out.append("&#13;");
                break;
            default:
                if (!forbiddenInXml(c)) out.append(c);
        }
    }
    return out;
}

QByteArray cdataSection(QByteArrayView value) {
    QByteArray content;
    content.reserve(value.size());
    // Filtering runs before the split, so bytes joined by a removal are still caught: "a]]>b"
    // becomes "<![CDATA[a]]]]><![CDATA[>b]]>".
    for (char c : value) {
        if (!forbiddenInXml(c)) content.append(c);
    }
    // "]]>" would end the section: close it after "]]" and open a new one for the ">".
    content.replace("]]>", "]]]]><![CDATA[>");
    return "<![CDATA[" + content + "]]>";
}

}  // namespace integrador_xml
