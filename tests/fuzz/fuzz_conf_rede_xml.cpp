// The network documents: a value accepted reads back as itself, and every document is one
// well-formed line ended by CRLF, whatever the values.

#include <QByteArray>
#include <QHash>
#include <QXmlStreamReader>

#include "core/conf_rede_xml.h"
#include "fuzz_target.h"

namespace {

// Collects the name and text of each child of a <config> root. With duplicate names, the last one
// wins. Any other root gives an empty hash. Reading on to the end means a syntax error anywhere in
// the document sets hasError, so the assertion below fails for every malformed document, not only
// for one that is malformed inside a child.
QHash<QString, QString> le(const QByteArray& documento) {
    QXmlStreamReader xml(documento);
    QHash<QString, QString> valores;
    if (xml.readNextStartElement() && xml.name() == QLatin1String("config")) {
        while (xml.readNextStartElement()) {
            const QString nome = xml.name().toString();
            valores.insert(nome, xml.readElementText());
        }
    }
    while (!xml.atEnd()) xml.readNext();
    Q_ASSERT_X(!xml.hasError(), "conf_rede_xml", "the document is well-formed");
    return valores;
}

// Well-formedness and the single CRLF-ended line are checked for every value. Whether the value
// reads back as itself is checked only when valorAceitoEmXml accepts it. chopped(2) drops the two
// final characters, and the assertion requires them to be CRLF with no CR or LF left in the rest.
void confere(const QByteArray& documento, const QString& valor, const QStringList& campos) {
    const QByteArray linha = documento.chopped(2);
    Q_ASSERT_X(documento.endsWith("\r\n") && !linha.contains('\r') && !linha.contains('\n'), "conf_rede_xml",
               "one line ended by CRLF");
    const QHash<QString, QString> lidos = le(documento);
    if (!valorAceitoEmXml(valor)) return;
    for (const QString& campo : campos)
        Q_ASSERT_X(lidos.value(campo) == valor, "conf_rede_xml", "an accepted value reads back as itself");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    // The first byte picks how the rest becomes text: UTF-8, or raw UTF-16 units (lone surrogates,
    // U+FFFE and the like included).
    const QByteArray resto = bytes.mid(1);
    // With an odd first byte, the rest is taken as raw UTF-16 units, and size/2 rounds down, so 5
    // remaining bytes give 2 units and the last byte is dropped. An even first byte, or empty
    // input, decodes the rest as UTF-8.
    const QString valor = !bytes.isEmpty() && (bytes[0] & 1)
                              ? QString(reinterpret_cast<const QChar*>(resto.constData()),
                                        resto.size() / qsizetype(sizeof(QChar)))
                              : QString::fromUtf8(resto);

    // The kind fields hold fixed values. Every text field in daInterface gets the same fuzzed
    // value, so each one is checked to read back as that value in both builders' documents.
    ConfRede r;
    r.tipoInter = QStringLiteral("WIFI");
    r.seg = QStringLiteral("WPA2");
    r.tipoLan = QStringLiteral("PPPoE");
    r.proxy = QStringLiteral("1");
    r.SSID = r.codigo = r.usuario = r.senha = r.proxy_ip = r.proxy_porta = r.proxy_user = r.proxy_senha =
        valor;
    const QStringList daInterface{"SSID",     "codigo",      "usuario",    "senha",
                                  "proxy_ip", "proxy_porta", "proxy_user", "proxy_senha"};
    confere(xmlConfRede(r), valor, daInterface);
    confere(xmlConfRedeMFE1(r, Prioridade::GprsPrimeiro), valor, daInterface);

    // ipFixo and proxy are set, and the fuzzed value goes into all thirteen fields listed in the
    // check below.
    ModemGprs m;
    m.ipFixo = true;
    m.proxy = 1;
    m.lanIP = m.lanMask = m.lanGW = m.lanDNS1 = m.lanDNS2 = valor;
    m.proxy_ip = m.proxy_porta = m.proxy_user = m.proxy_senha = valor;
    m.usuario = m.senha = m.phone = m.APN = valor;
    confere(xmlConfRedeMFE2(m, Prioridade::EthernetPrimeiro), valor,
            {"lanIP", "lanMask", "lanGW", "lanDNS1", "lanDNS2", "proxy_ip", "proxy_porta", "proxy_user",
             "proxy_senha", "usuario", "senha", "phone", "APN"});
    return 0;
}
