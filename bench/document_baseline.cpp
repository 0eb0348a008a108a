#include "document_baseline.h"

#include <QStringList>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

std::optional<QString> formatXmlBaseline(const QString& xml) {
    QXmlStreamReader reader(xml);
    reader.setNamespaceProcessing(false);  // names and xmlns attributes are copied as written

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
    if (reader.hasError()) return std::nullopt;
    writer.writeEndDocument();
    take();
    // The writer puts a line break before the first element too, as if a declaration preceded it.
    while (out.startsWith(QLatin1String("\r\n"))) out.remove(0, 2);
    if (!out.endsWith(QLatin1String("\r\n"))) out += QLatin1String("\r\n");
    return out;
}

// The first value each path names. Paths are matched on the open elements from the innermost CFe.
ValoresCFe valoresBaseline(const QByteArray& cfe) {
    ValoresCFe v;
    bool chaveLida = false;
    QXmlStreamReader xml(cfe);
    QStringList abertos;
    auto caminho = [&]() -> QString {
        const qsizetype cfeAt = abertos.lastIndexOf(QStringLiteral("CFe"));
        return cfeAt < 0 ? QString() : abertos.mid(cfeAt).join(QLatin1Char('/'));
    };
    auto guarda = [](QString& destino, bool& lido, const QString& valor) {
        if (!lido) destino = valor;
        lido = true;
    };
    bool lidos[5] = {};
    const QString caminhos[5] = {
        QStringLiteral("CFe/infCFe/ide/CNPJ"), QStringLiteral("CFe/infCFe/ide/signAC"),
        QStringLiteral("CFe/infCFe/ide/numeroCaixa"), QStringLiteral("CFe/infCFe/dest/CNPJ"),
        QStringLiteral("CFe/infCFe/dest/CPF")};
    QString* destinos[5] = {&v.cnpj, &v.assinatura, &v.caixa, &v.cnpjCliente, &v.cpfCliente};
    while (!xml.atEnd()) {
        const auto token = xml.readNext();
        if (token == QXmlStreamReader::EndElement) {
            abertos.removeLast();
            continue;
        }
        if (token != QXmlStreamReader::StartElement) continue;
        abertos.append(xml.name().toString());
        const QString aqui = caminho();
        if (aqui == QLatin1String("CFe/infCFe"))
            guarda(v.chave, chaveLida, xml.attributes().value(QLatin1String("Id")).toString());
        for (int i = 0; i < 5; ++i) {
            if (aqui != caminhos[i]) continue;
            // The element's text, child elements included, as an XPath string value reads it.
            guarda(*destinos[i], lidos[i], xml.readElementText(QXmlStreamReader::IncludeChildElements));
            abertos.removeLast();
        }
    }
    if (xml.hasError()) return {};
    return v;
}
