/*
 * Builds the request file the Integrador service reads, as a fixed run of lines, and its file
 * name. `build` writes the header, then numeroSessao and the method's own parameters in table
 * order, then nrDocumento when the method sends it, then the closing tags; each parameter is one
 * five-line block from `addParameter`.
 */
#include "device/integrador_request.h"

#include <cstring>

#include "device/integrador_xml_escape.h"

namespace integrador_request {
namespace {

// numeroSessao is not among the method's params, yet every request carries it first; as an Integer
// it gets the int comment.
constexpr ParamInfo kNumeroSessao{"numeroSessao", ParamKind::Integer};
constexpr ParamInfo kNrDocumento{"nrDocumento", ParamKind::Text};

// Each line is its indent in spaces plus the text and CRLF; take moves the bytes out, so the
// object is empty afterwards.
class Lines {
public:
    void add(int indent, QByteArrayView text) {
        bytes_.append(QByteArray(indent, ' '));
        bytes_.append(text);
        bytes_.append("\r\n");
    }
    QByteArray take() { return std::move(bytes_); }

private:
    QByteArray bytes_;
};

// The service's method table marks subComando as a string although the device takes an integer.
QByteArrayView typeComment(const ParamInfo& param) {
    const bool asInt = param.kind == ParamKind::Integer && std::strcmp(param.name, "subComando") != 0;
    return asInt ? "<!--int-->" : "<!--string-->";
}

// A missing argument gives an empty Valor; an integer is written in decimal whatever the
// parameter's kind; text is escaped, or wrapped in CDATA for an XmlText parameter, so user input
// cannot break the file.
QByteArray valueText(const ParamInfo& param, const MfeArg* arg) {
    if (!arg) return {};
    if (const auto* number = std::get_if<std::int32_t>(arg)) return QByteArray::number(*number);
    const QByteArray& text = std::get<QByteArray>(*arg);
    return param.kind == ParamKind::XmlText ? integrador_xml::cdataSection(text)
                                            : integrador_xml::escapeText(text);
}

// Indentation of one parameter block (its lines 10, 11 and 12).
struct BlockIndent {
    int name = 10;
    int comment = 10;
    int value = 10;
};

void addParameter(Lines& lines, const ParamInfo& param, const QByteArray& value, BlockIndent indent) {
    lines.add(8, "<Parametro>");
    lines.add(indent.name, "<Nome>" + QByteArray(param.name) + "</Nome>");
    lines.add(indent.comment, typeComment(param));
    lines.add(indent.value, "<Valor>" + value + "</Valor>");
    lines.add(8, "</Parametro>");
}

}  // namespace

QString fileName(const MfeFunctionInfo& method, QStringView identificador) {
    return QLatin1String(method.requestFilePrefix) + identificador.toString() + QLatin1String(".xml");
}

QByteArray build(const MfeFunctionInfo& method, QByteArrayView identificador, std::int32_t numeroSessao,
                 const QList<MfeArg>& args) {
    Q_ASSERT(method.integradorMethod);
    Q_ASSERT(args.size() == qsizetype(method.params.size()));
    // The two operational-status requests have always been indented a little differently; the
    // service does not care, but the files stay as they were.
    const bool status = method.statusIndentation;

    Lines lines;
    lines.add(0, R"(<?xml version="1.0" encoding="utf-8" ?>)");
    lines.add(0, "<Integrador>");
    lines.add(2, "<Identificador>");
    lines.add(4, "<Valor>" + identificador.toByteArray() + "</Valor>");
    lines.add(2, "</Identificador>");
    lines.add(2, R"(<Componente Nome="MF-e">)");
    lines.add(4, R"(<Metodo Nome=")" + QByteArray(method.integradorMethod) + R"(">)");
    lines.add(status ? 5 : 6, "<Parametros>");

    // With status indentation the numeroSessao block has its name at 10 and its comment and value
    // at 9.
    addParameter(lines, kNumeroSessao, QByteArray::number(numeroSessao),
                 status ? BlockIndent{10, 9, 9} : BlockIndent{});
    for (std::size_t i = 0; i < method.params.size(); ++i) {
        const ParamInfo& param = method.params[i];
        // Release builds skip the assert above, so arguments fewer than parameters leave the rest
        // empty rather than reading past the list.
        const MfeArg* arg = qsizetype(i) < args.size() ? &args[qsizetype(i)] : nullptr;
        const bool codigo = std::strcmp(param.name, "codigoDeAtivacao") == 0;
        addParameter(lines, param, valueText(param, arg),
                     status && codigo ? BlockIndent{9, 10, 10} : BlockIndent{});
    }
    // nrDocumento always comes after the method's own parameters, with the fixed value 01.
    if (method.sendsNrDocumento) addParameter(lines, kNrDocumento, "01", {});

    lines.add(6, "</Parametros>");
    lines.add(4, "</Metodo>");
    lines.add(status ? 3 : 2, "</Componente>");
    lines.add(0, "</Integrador>");
    return lines.take();
}

}  // namespace integrador_request
