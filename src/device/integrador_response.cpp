/*
 * Reads the Integrador service's response files: `decode` turns the bytes into text, and `read`
 * walks the XML, filling a Content from three fixed element paths. A path stack tracks where the
 * reader is; when an element on a target path starts, its text is gathered by ElementText and
 * stored through the target's member pointer when it ends. `parse` reads the whole document, while
 * `identifierInHead` stops once the identifier has been read, so a cut-off head is enough.
 */
#include "device/integrador_response.h"

#include <QXmlStreamReader>
#include <array>

#include "core/ansi_codec.h"
#include "core/text_encoding.h"

namespace integrador_response {
namespace {

// The text of one element: plain text or a single CDATA section.
class ElementText {
public:
    void addCharacters(const QXmlStreamReader& reader) {
        const QStringView chunk = reader.text();
        // Entity references split plain text into several chunks; they still make one part.
        if (!reader.isCDATA() && lastWasPlain_) {
            parts_.back().append(chunk);
            return;
        }
        parts_.append(chunk.toString());
        lastWasPlain_ = !reader.isCDATA();
    }
    void breakText() { lastWasPlain_ = false; }

    // Whitespace-only parts are skipped: parts "  " and "123" give "123", no parts give an empty
    // string, and "a" and "b" split by a comment give nothing.
    std::optional<QString> text() const {
        QString found;
        int meaningful = 0;
        for (const QString& part : parts_) {
            if (part.trimmed().isEmpty()) continue;
            found = part;
            ++meaningful;
        }
        if (meaningful > 1) return std::nullopt;
        return found;
    }

private:
    QStringList parts_;
    bool lastWasPlain_ = false;
};

struct Target {
    QLatin1String parent;
    QLatin1String child;
    QString Content::*field;
};

const std::array<Target, 3> kTargets = {{
    {QLatin1String("Identificador"), QLatin1String("Valor"), &Content::identificador},
    {QLatin1String("Resposta"), QLatin1String("retorno"), &Content::retorno},
    {QLatin1String("Erro"), QLatin1String("Valor"), &Content::erro},
}};

// Only paths exactly three deep under Integrador match, e.g. Integrador/Resposta/retorno;
// Integrador/Resposta/x/retorno does not.
const Target* targetAt(const QStringList& path) {
    if (path.size() != 3 || path[0] != QLatin1String("Integrador")) return nullptr;
    for (const Target& t : kTargets) {
        if (path[1] == t.parent && path[2] == t.child) return &t;
    }
    return nullptr;
}

// Reads the three elements; with identifierOnly, stops as soon as the identifier has been read and
// gives nothing when the text ends before that.
std::optional<Content> read(const QString& text, bool identifierOnly) {
    QXmlStreamReader reader(text);  // shares the text: no copy of a large document
    Content content;
    // Indexed by the target's position in kTargets, so a repeated element on the same path is
    // skipped.
    std::array<bool, 3> seen{};  // only the first element of each path is read
    QStringList path;
    const Target* current = nullptr;
    int currentDepth = 0;
    ElementText currentText;
    bool currentFailed = false;

    while (!reader.atEnd()) {
        switch (reader.readNext()) {
            case QXmlStreamReader::StartElement:
                path.append(reader.name().toString());
                if (current) {
                    currentFailed = true;  // nested element inside a read element
                } else if (const Target* t = targetAt(path); t && !seen[std::size_t(t - kTargets.data())]) {
                    current = t;
                    currentDepth = int(path.size());
                    currentText = {};
                    currentFailed = false;
                }
                break;
            case QXmlStreamReader::EndElement:
                // A nested element's end has a deeper path, so only the read element's own end
                // finishes it.
                if (current && int(path.size()) == currentDepth) {
                    const std::optional<QString> value = currentText.text();
                    if (currentFailed || !value) return std::nullopt;
                    content.*(current->field) = *value;
                    seen[std::size_t(current - kTargets.data())] = true;
                    // Returns before the rest of the text is parsed, so an error later in a head
                    // does not count.
                    if (identifierOnly && current->field == &Content::identificador) return content;
                    current = nullptr;
                }
                path.removeLast();
                break;
            case QXmlStreamReader::Characters:
                if (current && int(path.size()) == currentDepth) currentText.addCharacters(reader);
                break;
            case QXmlStreamReader::Comment:
            case QXmlStreamReader::ProcessingInstruction:
                // A comment or instruction between two text chunks makes them separate parts,
                // which the element then rejects.
                currentText.breakText();
                break;
            default:
                break;
        }
    }
    // Reaching the end in identifier mode means the identifier element never ended in the head.
    if (reader.hasError() || identifierOnly) return std::nullopt;
    return content;
}

}  // namespace

QString decode(const QByteArray& bytes) {
    const text_encoding::ByteOrderMark mark = text_encoding::byteOrderMark(bytes);
    if (mark == text_encoding::ByteOrderMark::None) return ansi::toUnicode(bytes);
    return text_encoding::decodeAfterMark(bytes, mark);
}

std::optional<Content> parse(const QString& text) {
    return read(text, false);
}

qint64 identifierInHead(const QString& head) {
    const std::optional<Content> content = read(head, true);
    return content ? identifierValue(content->identificador) : -1;
}

qint64 identifierValue(const QString& identificador) {
    bool ok = false;
    // Leading zeros drop out: "00000001" reads as 1; an empty or non-numeric text gives -1.
    const qint64 value = identificador.toLongLong(&ok, 10);
    return ok ? value : -1;
}

}  // namespace integrador_response
