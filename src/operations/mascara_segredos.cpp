#include "operations/mascara_segredos.h"

#include <QRegularExpression>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace mascara {

const QString kMascara = QStringLiteral("••••");

namespace {

const char* const kPartesSecretas[] = {"senha", "password", "pass",  "chave", "key",       "codigo",
                                       "psk",   "secret",   "token", "sign",  "assinatura"};

QString alternativas() {
    QStringList partes;
    for (const char* p : kPartesSecretas) partes << QLatin1String(p);
    return partes.join(QLatin1Char('|'));
}

}  // namespace

bool nomeSecreto(QStringView nome) {
    for (const char* p : kPartesSecretas)
        if (nome.contains(QLatin1String(p), Qt::CaseInsensitive)) return true;
    return false;
}

std::optional<QString> documento(const QByteArray& xml) {
    QXmlStreamReader in(xml);
    QString out;
    QXmlStreamWriter w(&out);
    w.setAutoFormatting(true);
    w.setAutoFormattingIndent(2);
    int profundidadeSecreta = 0;  // > 0 inside a secret element
    while (!in.atEnd()) {
        const auto token = in.readNext();
        switch (token) {
            case QXmlStreamReader::StartDocument:
                w.writeStartDocument();
                break;
            case QXmlStreamReader::StartElement: {
                if (profundidadeSecreta > 0) {
                    ++profundidadeSecreta;
                    break;
                }
                w.writeStartElement(in.qualifiedName().toString());
                for (const QXmlStreamAttribute& a : in.attributes())
                    w.writeAttribute(a.qualifiedName().toString(),
                                     nomeSecreto(a.name()) ? kMascara : a.value().toString());
                if (nomeSecreto(in.name())) {
                    w.writeCharacters(kMascara);
                    profundidadeSecreta = 1;
                }
                break;
            }
            case QXmlStreamReader::EndElement:
                if (profundidadeSecreta > 1) {
                    --profundidadeSecreta;
                    break;
                }
                profundidadeSecreta = 0;
                w.writeEndElement();
                break;
            case QXmlStreamReader::Characters:
                if (profundidadeSecreta == 0 && !in.isWhitespace()) w.writeCharacters(in.text().toString());
                break;
            case QXmlStreamReader::EndDocument:
                w.writeEndDocument();
                break;
            default:
                break;  // comments, processing instructions and the like are left out
        }
    }
    if (in.hasError()) return std::nullopt;
    return out;
}

QString texto(const QString& entrada, const QStringList& conhecidos) {
    // <name ...>content, with the brackets plain or escaped, where the name holds a secret part: the
    // content up to the next tag (or one CDATA section, to its end) is masked, closed or not. A text
    // full of opening tags costs time in proportion to its length: each match stops at a bracket.
    static const QRegularExpression kElemento(
        QStringLiteral("(<|&lt;)([\\w:.-]*(?:%1)[\\w:.-]*)(\\s[^<>]*?)?(>|&gt;)"
                       "((?:[^<&]|&(?!lt;))+|<!\\[CDATA\\[(?:[^\\]]|\\](?!\\]>))*(?:\\]\\]>)?)")
            .arg(alternativas()),
        QRegularExpression::CaseInsensitiveOption);
    // name="value" or name='value' for a secret attribute.
    static const QRegularExpression kAtributo(
        QStringLiteral("([\\w:.-]*(?:%1)[\\w:.-]*)\\s*=\\s*(\"[^\"]*\"|'[^']*')").arg(alternativas()),
        QRegularExpression::CaseInsensitiveOption);
    QString out = entrada;
    out.replace(kElemento, QStringLiteral("\\1\\2\\3\\4") + kMascara);
    out.replace(kAtributo, QStringLiteral("\\1=\"") + kMascara + QStringLiteral("\""));
    for (const QString& c : conhecidos)
        if (!c.isEmpty()) out.replace(c, kMascara);
    return out;
}

}  // namespace mascara
