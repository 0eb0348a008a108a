#include "core/input_helpers.h"

#include <QXmlStreamReader>
#include <QXmlStreamWriter>
#include <algorithm>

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

namespace {

// Writes the indented document. The line breaks follow the rules of Qt's auto-formatting writer
// (a line per element, comment and processing instruction; text, CDATA and the elements after
// them stay on their line), but the indentation is ours: it stops growing at kMaxIndentLevels, so
// that a document nested thousands deep costs time and memory in proportion to its size. Qt's
// writer still writes every name, attribute and text, escaped as it escapes them.
class IndentedWriter {
public:
    explicit IndentedWriter(QString* out) : m_out(*out), m_writer(out) {}

    void startElement(const QXmlStreamReader& reader) {
        openPending();
        m_pending = Element{reader.qualifiedName().toString(), reader.attributes(), m_depth};
        ++m_depth;
    }
    void endElement() {
        --m_depth;
        if (m_pending) {
            // Nothing inside: written as an empty element.
            writeStartTag();
            m_writer.writeEndElement();
        } else {
            if (!m_wroteText && !m_lastWasStartTag) lineBreak(m_depth);
            m_writer.writeEndElement();
        }
        m_wroteText = false;
        m_lastWasStartTag = false;
    }
    void characters(const QString& text, bool cdata) {
        openPending();
        if (cdata)
            m_writer.writeCDATA(text);
        else
            m_writer.writeCharacters(text);
        m_wroteText = true;
    }
    void comment(const QString& text) {
        openPending();
        if (!m_wroteText) lineBreak(m_depth);
        m_writer.writeComment(text);
        m_wroteText = m_lastWasStartTag = false;
    }
    void processingInstruction(const QString& target, const QString& data) {
        openPending();
        if (!m_wroteText) lineBreak(m_depth);
        m_writer.writeProcessingInstruction(target, data);
        m_wroteText = false;
    }
    // The document type declaration on a line of its own, its own line breaks made CRLF.
    void dtd(QString text) {
        text.replace(u'\n', QLatin1String("\r\n"));
        m_out += QLatin1String("\r\n") + text + QLatin1String("\r\n");
        m_wroteText = true;
    }
    void endDocument() { m_out += QLatin1String("\r\n"); }

private:
    struct Element {
        QString name;
        QXmlStreamAttributes attributes;
        int level;
    };

    void lineBreak(int level) {
        static const QString spaces(2 * kMaxIndentLevels, u' ');
        m_out += QLatin1String("\r\n");
        m_out += QStringView(spaces).left(2 * std::min(level, kMaxIndentLevels));
    }
    // The start tag of the pending element, closed at once: it has content.
    void openPending() {
        if (!m_pending) return;
        writeStartTag();
        m_writer.writeCharacters(QString());  // closes the tag with ">"
        m_lastWasStartTag = true;
    }
    void writeStartTag() {
        if (!m_wroteText) lineBreak(m_pending->level);
        m_writer.writeStartElement(m_pending->name);
        for (const QXmlStreamAttribute& attribute : std::as_const(m_pending->attributes))
            m_writer.writeAttribute(attribute.qualifiedName().toString(), attribute.value().toString());
        m_pending.reset();
        m_wroteText = false;
    }

    QString& m_out;
    QXmlStreamWriter m_writer;  // appends to m_out; never left with a tag half written
    // The element just started: empty ("<a/>") if its end comes next.
    std::optional<Element> m_pending;
    int m_depth = 0;
    bool m_wroteText = false;  // text or CDATA since the last tag: the next tag stays on its line
    bool m_lastWasStartTag = false;
};

}  // namespace

std::optional<QString> FormatXMLString(const QString& xml, QString* error) {
    QXmlStreamReader reader(xml);
    reader.setNamespaceProcessing(false);  // names and xmlns attributes are copied as written

    QString declaration;
    QString out;
    IndentedWriter writer(&out);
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
                writer.dtd(reader.text().toString());
                break;
            case QXmlStreamReader::StartElement:
                writer.startElement(reader);
                break;
            case QXmlStreamReader::EndElement:
                writer.endElement();
                break;
            case QXmlStreamReader::Characters:
                if (reader.isCDATA() || !reader.isWhitespace())
                    writer.characters(reader.text().toString(), reader.isCDATA());
                break;
            case QXmlStreamReader::Comment:
                writer.comment(reader.text().toString());
                break;
            case QXmlStreamReader::ProcessingInstruction:
                writer.processingInstruction(reader.processingInstructionTarget().toString(),
                                             reader.processingInstructionData().toString());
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
    writer.endDocument();
    // The first element gets a line break too, as if a declaration preceded it.
    qsizetype leading = 0;
    while (QStringView(out).mid(leading).startsWith(QLatin1String("\r\n"))) leading += 2;
    out.remove(0, leading);
    if (!out.endsWith(QLatin1String("\r\n"))) out += QLatin1String("\r\n");
    return out.prepend(declaration);
}
