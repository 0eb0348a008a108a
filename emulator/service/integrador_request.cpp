/*
 * Reads an Integrador request file and maps it onto a device command. decodeRequestBytes chooses
 * UTF-8 when the bytes decode cleanly and Windows-1252 otherwise. parseIntegradorRequest strips
 * the declaration and walks the document with QXmlStreamReader, collecting the identifier, the
 * method name and the Nome/Valor pairs. toDeviceCommand then looks the method up in the emulator's
 * table and takes numeroSessao and each declared parameter by name, so it needs a successfully
 * parsed request.
 */
#include "integrador_request.h"

#include <QStringDecoder>
#include <QXmlStreamReader>

#include "windows1252.h"

QString decodeRequestBytes(const QByteArray& bytes) {
    QByteArray data = bytes;
    // The byte-order mark is removed so it does not decode to U+FEFF and defeat the "<?xml" check
    // below.
    if (data.startsWith("\xEF\xBB\xBF")) data.remove(0, 3);
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8.decode(data);
    // One stateless decode over the whole buffer, so a single byte that is not valid UTF-8 sends
    // the entire file to the Windows-1252 conversion.
    if (!utf8.hasError()) return text;
    return QString::fromStdString(mfe_emu::windows1252::toUtf8(data.toStdString()));
}

namespace {

// The text of the current element, CDATA sections and entities included; nested elements are
// not expected inside values and count as part of nothing.
QString elementText(QXmlStreamReader& xml) {
    return xml.readElementText(QXmlStreamReader::SkipChildElements);
}

}  // namespace

RequestParse parseIntegradorRequest(const QByteArray& bytes) {
    RequestParse result;
    // The declaration's encoding is not to be trusted; the text is decoded here already.
    QString text = decodeRequestBytes(bytes);
    if (text.startsWith(QStringLiteral("<?xml"))) {
        const qsizetype end = text.indexOf(QStringLiteral("?>"));
        // Only a declaration at the very start is removed. Without a closing "?>", the text is
        // left as it is and the reader reports the error.
        if (end > 0) text.remove(0, end + 2);
    }
    QXmlStreamReader xml(text);
    IntegradorRequest request;
    bool sawRoot = false;
    QString pendingName;
    bool inParametro = false;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement()) {
            // Leaving Parametro clears the pending name, so one parameter's Nome never pairs with
            // the next one's Valor.
            if (xml.isEndElement() && xml.name() == QLatin1String("Parametro")) {
                inParametro = false;
                pendingName.clear();
            }
            continue;
        }
        const auto name = xml.name();
        if (!sawRoot) {
            // The first start element decides: any other root stops at once, before an identifier
            // could be read.
            if (name != QLatin1String("Integrador")) {
                result.error = QStringLiteral("elemento raiz deve ser Integrador");
                return result;
            }
            sawRoot = true;
        } else if (name == QLatin1String("Identificador")) {
            // This consumes Identificador up to its end tag. Only Valor is read; any other child
            // is skipped whole.
            while (xml.readNextStartElement()) {
                if (xml.name() == QLatin1String("Valor")) {
                    request.identifier = elementText(xml).trimmed();
                    result.identifier = request.identifier;
                } else {
                    xml.skipCurrentElement();
                }
            }
        } else if (name == QLatin1String("Metodo")) {
            // Only the attribute is read here; the main loop goes on to whatever follows.
            request.method = xml.attributes().value(QLatin1String("Nome")).toString().trimmed();
        } else if (name == QLatin1String("Parametro")) {
            inParametro = true;
            pendingName.clear();
        } else if (inParametro && name == QLatin1String("Nome")) {
            pendingName = elementText(xml).trimmed();
        } else if (inParametro && name == QLatin1String("Valor")) {
            // A Valor with no preceding Nome gets an empty name. Values keep their whitespace,
            // unlike names, and duplicates are appended in order.
            request.params.append({pendingName, elementText(xml)});
        }
    }
    // A reader error anywhere fails the whole request, but an identifier read earlier stays in
    // result.
    if (xml.hasError()) {
        result.error =
            QStringLiteral("XML mal formado (linha %1: %2)").arg(xml.lineNumber()).arg(xml.errorString());
        return result;
    }
    if (request.method.isEmpty()) {
        result.error = QStringLiteral("Metodo ausente");
        return result;
    }
    result.request = request;
    return result;
}

std::optional<DeviceCommand> toDeviceCommand(const IntegradorRequest& request, QString& error) {
    const mfe_emu::FunctionInfo* info = mfe_emu::findIntegradorMethod(request.method.toStdString());
    if (!info) {
        error = QStringLiteral("Metodo desconhecido: %1").arg(request.method);
        return std::nullopt;
    }
    // Exact case is tried first, then any case, so "NumeroSessao" matches only when no exact name
    // exists. Among duplicates, the first wins.
    auto find = [&](const QString& wanted) -> std::optional<QString> {
        for (const auto& [name, value] : request.params)
            if (name == wanted) return value;
        for (const auto& [name, value] : request.params)
            if (name.compare(wanted, Qt::CaseInsensitive) == 0) return value;
        return std::nullopt;
    };
    auto integer = [&](const QString& name, std::int32_t& out) {
        const auto value = find(name);
        if (!value) {
            error = QStringLiteral("Parametro ausente: %1").arg(name);
            return false;
        }
        bool ok = false;
        // " 12 " gives 12, while "12a", an empty value or a number beyond int range fails and sets
        // error.
        out = value->trimmed().toInt(&ok);
        if (!ok) error = QStringLiteral("Parametro %1 deve ser um numero inteiro").arg(name);
        return ok;
    };

    DeviceCommand command{info->function, 0, {}};
    // Every method needs numeroSessao before its own parameters, which follow in the table's
    // order.
    if (!integer(QStringLiteral("numeroSessao"), command.numeroSessao)) return std::nullopt;
    for (const mfe_emu::ParamInfo& param : info->params) {
        const QString name = QString::fromLatin1(param.name);
        if (param.kind == mfe_emu::ParamKind::Integer) {
            std::int32_t value = 0;
            if (!integer(name, value)) return std::nullopt;
            command.args.emplace_back(value);
            continue;
        }
        const auto value = find(name);
        if (!value) {
            error = QStringLiteral("Parametro ausente: %1").arg(name);
            return std::nullopt;
        }
        // Texts reach the device in the ANSI code page, as through the driver library; XML
        // documents keep every character as UTF-8.
        const std::string utf8 = value->toStdString();
        // A value such as "ação" reaches a plain text parameter as Windows-1252 bytes; XmlText
        // parameters stay UTF-8.
        command.args.emplace_back(
            param.kind == mfe_emu::ParamKind::XmlText ? utf8 : mfe_emu::windows1252::fromUtf8(utf8));
    }
    return command;
}
