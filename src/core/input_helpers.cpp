#include "core/input_helpers.h"

#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace {

bool isAsciiDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}

// Weights 2..9 then again from 2, running from the last digit of the range backwards.
int checkDigit(const QString& digits, int count) {
    int sum = 0;
    int weight = 2;
    for (int i = count - 1; i >= 0; --i) {
        sum += (digits[i].unicode() - u'0') * weight;
        weight = weight == 9 ? 2 : weight + 1;
    }
    const int r = sum % 11;
    return r < 2 ? 0 : 11 - r;
}

}  // namespace

bool isCNPJ(const QString& text) {
    if (text.size() != 14) return false;
    if (isAsciiDigit(text[0]) && text.count(text[0]) == 14) return false;
    for (int i = 0; i < 13; ++i) {
        if (!isAsciiDigit(text[i])) return false;
    }
    return QChar(u'0' + checkDigit(text, 12)) == text[12] && QChar(u'0' + checkDigit(text, 13)) == text[13];
}

std::optional<QString> FormatXMLString(const QString& xml, QString* error) {
    QXmlStreamReader reader(xml);
    reader.setNamespaceProcessing(false);  // names and xmlns attributes are copied as written

    QString declaration;
    QString body;
    QXmlStreamWriter writer(&body);
    writer.setAutoFormatting(true);
    writer.setAutoFormattingIndent(2);

    // The writer's own line breaks are the indentation; they become CRLF. Text, CDATA, comments and
    // processing instructions keep their line breaks as written: only the part of a chunk before
    // literalStart (the writer's indentation) is converted.
    QString out;
    qsizetype written = 0;
    auto take = [&](QLatin1String literalStart = {}) {
        QString chunk = body.mid(written);
        written = body.size();
        qsizetype markupEnd = chunk.size();
        if (literalStart.size() > 0) {
            markupEnd = chunk.indexOf(literalStart);
            if (markupEnd < 0) markupEnd = 0;
        }
        QString markup = chunk.left(markupEnd);
        markup.replace(u'\n', QLatin1String("\r\n"));
        out += markup;
        out += QStringView(chunk).mid(markupEnd);
    };

    while (!reader.atEnd()) {
        switch (reader.readNext()) {
            case QXmlStreamReader::StartDocument:
                if (!reader.documentVersion().isEmpty()) {
                    declaration = QStringLiteral("<?xml version=\"%1\"").arg(reader.documentVersion());
                    if (!reader.documentEncoding().isEmpty()) {
                        declaration += QStringLiteral(" encoding=\"%1\"").arg(reader.documentEncoding());
                    }
                    if (reader.isStandaloneDocument()) declaration += QStringLiteral(" standalone=\"yes\"");
                    declaration += QStringLiteral("?>\r\n");
                }
                break;
            case QXmlStreamReader::DTD:
                writer.writeDTD(reader.text().toString());
                take();
                break;
            case QXmlStreamReader::StartElement:
                writer.writeStartElement(reader.qualifiedName().toString());
                for (const QXmlStreamAttribute& attribute : reader.attributes()) {
                    writer.writeAttribute(attribute.qualifiedName().toString(), attribute.value().toString());
                }
                take();
                break;
            case QXmlStreamReader::EndElement:
                writer.writeEndElement();
                take();
                break;
            case QXmlStreamReader::Characters:
                if (reader.isCDATA()) {
                    writer.writeCDATA(reader.text().toString());
                    take(QLatin1String("<![CDATA["));
                } else if (!reader.isWhitespace()) {
                    writer.writeCharacters(reader.text().toString());
                    take(QLatin1String(">"));
                }
                break;
            case QXmlStreamReader::Comment:
                writer.writeComment(reader.text().toString());
                take(QLatin1String("<!--"));
                break;
            case QXmlStreamReader::ProcessingInstruction:
                writer.writeProcessingInstruction(reader.processingInstructionTarget().toString(),
                                                  reader.processingInstructionData().toString());
                take(QLatin1String("<?"));
                break;
            default:
                break;
        }
    }
    if (reader.hasError()) {
        if (error) {
            *error = QStringLiteral("%1 (linha %2, coluna %3)")
                         .arg(reader.errorString())
                         .arg(reader.lineNumber())
                         .arg(reader.columnNumber());
        }
        return std::nullopt;
    }
    writer.writeEndDocument();
    take();
    // The writer puts a line break before the first element too, as if a declaration preceded it.
    while (out.startsWith(QLatin1String("\r\n"))) out.remove(0, 2);
    if (!out.endsWith(QLatin1String("\r\n"))) out += QLatin1String("\r\n");
    return declaration + out;
}
