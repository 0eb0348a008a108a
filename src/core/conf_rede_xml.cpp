/*
 * Builds the network configuration documents from the dataset's record or the modem page.
 * Documento wraps a QXmlStreamWriter writing into its own string: the constructor opens the root,
 * filho adds one child with its value escaped, and fim closes the root and prepends the
 * declaration, so fim must come last and only once. interfaceDoRegistro writes only the children
 * each interface type needs, and the two-interface builders add the priority and escape bars so
 * that dadosConfiguracaoMFE can join documents with bars.
 */
#include "core/conf_rede_xml.h"

#include <QXmlStreamWriter>

namespace {

// The writer's own declaration names the encoding in capitals; the device's documents use "utf-8".
constexpr char kDeclaracao[] = "<?xml version=\"1.0\" encoding=\"utf-8\"?>";

// Whether XML 1.0 can carry the UTF-16 unit at i (a surrogate only as half of a pair).
bool aceito(QStringView valor, qsizetype i) {
    const char16_t c = valor[i].unicode();
    if (c < 0x20) return c == u'\t' || c == u'\n' || c == u'\r';
    if (c == 0xFFFE || c == 0xFFFF) return false;
    // A high surrogate needs a low one right after it and a low one needs a high one right before
    // it; a lone half gives false.
    if (QChar::isHighSurrogate(c)) return i + 1 < valor.size() && valor[i + 1].isLowSurrogate();
    if (QChar::isLowSurrogate(c)) return i > 0 && valor[i - 1].isHighSurrogate();
    return true;
}

class Documento {
public:
    Documento() : m_writer(&m_texto) {
        // Without automatic formatting no whitespace goes between elements, so the document stays
        // on one line.
        m_writer.setAutoFormatting(false);
        m_writer.writeStartElement(QStringLiteral("config"));
    }
    // Tab, line feed and carriage return go as character references: raw, a reader would turn a
    // line break into a plain line feed, and the document would no longer be one line.
    void filho(const char* nome, const QString& valor) {
        m_writer.writeStartElement(QLatin1String(nome));
        QString trecho;
        for (qsizetype i = 0; i < valor.size(); ++i) {
            const QChar c = valor[i];
            // These become "&#9;", "&#10;" and "&#13;"; the pending text is written first so the
            // characters keep their order.
            const char* referencia = c == u'\t' ? "#9" : c == u'\n' ? "#10" : c == u'\r' ? "#13" : nullptr;
            if (referencia) {
                m_writer.writeCharacters(trecho);
                trecho.clear();
                m_writer.writeEntityReference(QLatin1String(referencia));
            } else if (aceito(valor, i)) {
                trecho.append(c);
            }
        }
        m_writer.writeCharacters(trecho);  // even when empty: "<nome></nome>"
        m_writer.writeEndElement();
    }
    QByteArray fim() {
        m_writer.writeEndElement();
        // The writer's own declaration is never requested, so this fixed one is the only one; the
        // body goes as UTF-8, ended by CRLF.
        return kDeclaracao + m_texto.toUtf8() + "\r\n";
    }
    // The two-interface data separates its documents with "|": a bar inside a value goes as a
    // character reference, which reads back as the same bar.
    QByteArray fimSemBarras() { return fim().replace('|', "&#124;"); }

private:
    // Declared before m_writer so it is constructed first; the writer receives its address in the
    // constructor.
    QString m_texto;
    QXmlStreamWriter m_writer;
};

void interfaceDoRegistro(Documento& doc, const ConfRede& r) {
    doc.filho("tipoInter", r.tipoInter);
    // A Wi-Fi interface adds its network name and security, and "codigo" unless security is
    // "NONE"; "ETHE" writes none of the three.
    if (r.tipoInter == QLatin1String("WIFI")) {
        doc.filho("SSID", r.SSID);
        doc.filho("seg", r.seg);
        if (r.seg != QLatin1String("NONE")) doc.filho("codigo", r.codigo);
    }
    doc.filho("tipoLan", r.tipoLan);
    // Fixed addresses for "IPFIX", login for "PPPoE"; "DHCP" writes neither.
    if (r.tipoLan == QLatin1String("IPFIX")) {
        doc.filho("lanIP", r.lanIP);
        doc.filho("lanMask", r.lanMask);
        doc.filho("lanGW", r.lanGW);
        doc.filho("lanDNS1", r.lanDNS1);
        doc.filho("lanDNS2", r.lanDNS2);
    } else if (r.tipoLan == QLatin1String("PPPoE")) {
        doc.filho("usuario", r.usuario);
        doc.filho("senha", r.senha);
    }
    doc.filho("proxy", r.proxy);
    // Compared after trimming, so " 1" counts; "0" and "2" write only "proxy".
    if (r.proxy.trimmed() == QLatin1String("1")) {
        doc.filho("proxy_ip", r.proxy_ip);
        doc.filho("proxy_porta", r.proxy_porta);
        doc.filho("proxy_user", r.proxy_user);
        doc.filho("proxy_senha", r.proxy_senha);
    }
}

// "0" marks the document's interface as the one used first, "1" as the second.
QString prioridadeDe(bool primeiro) {
    return primeiro ? QStringLiteral("0") : QStringLiteral("1");
}

}  // namespace

bool valorAceitoEmXml(QStringView valor) {
    for (qsizetype i = 0; i < valor.size(); ++i)
        if (!aceito(valor, i)) return false;
    return true;
}

bool ModemGprs::completo() const {
    // Compared after trimming, so a value of blanks only counts as missing.
    const ModemGprs t = aparado();
    return !t.usuario.isEmpty() && !t.senha.isEmpty() && !t.phone.isEmpty() && !t.APN.isEmpty();
}

ModemGprs ModemGprs::aparado() const {
    ModemGprs t = *this;
    for (QString* s : {&t.lanIP, &t.lanMask, &t.lanGW, &t.lanDNS1, &t.lanDNS2, &t.proxy_ip, &t.proxy_porta,
                       &t.proxy_user, &t.proxy_senha, &t.usuario, &t.senha, &t.phone, &t.APN})
        *s = s->trimmed();
    return t;
}

QByteArray xmlConfRede(const ConfRede& rede) {
    Documento doc;
    interfaceDoRegistro(doc, rede);
    return doc.fim();
}

QByteArray xmlConfRedeMFE1(const ConfRede& rede, Prioridade prioridade) {
    Documento doc;
    interfaceDoRegistro(doc, rede);
    // The Ethernet document says "0" for EthernetPrimeiro and the modem document for GprsPrimeiro,
    // so at most one of the two says "0".
    doc.filho("prioridade", prioridadeDe(prioridade == Prioridade::EthernetPrimeiro));
    return doc.fimSemBarras();
}

QByteArray xmlConfRedeMFE2(const ModemGprs& m, Prioridade prioridade) {
    Documento doc;
    doc.filho("tipoInter", QStringLiteral("GPR1"));
    doc.filho("tipoLan", m.ipFixo ? QStringLiteral("IPFIX") : QStringLiteral("DHCP"));
    if (m.ipFixo) {
        doc.filho("lanIP", m.lanIP);
        doc.filho("lanMask", m.lanMask);
        doc.filho("lanGW", m.lanGW);
        doc.filho("lanDNS1", m.lanDNS1);
        doc.filho("lanDNS2", m.lanDNS2);
    }
    doc.filho("proxy", QString::number(m.proxy));
    // Proxy settings are written only for combo item 1.
    if (m.proxy == 1) {
        doc.filho("proxy_ip", m.proxy_ip);
        doc.filho("proxy_porta", m.proxy_porta);
        doc.filho("proxy_user", m.proxy_user);
        doc.filho("proxy_senha", m.proxy_senha);
    }
    doc.filho("prioridade", prioridadeDe(prioridade == Prioridade::GprsPrimeiro));
    doc.filho("usuario", m.usuario);
    doc.filho("senha", m.senha);
    doc.filho("phone", m.phone);
    doc.filho("APN", m.APN);
    return doc.fimSemBarras();
}

QByteArray dadosConfiguracaoMFE(const QByteArray& ethernet, const std::optional<QByteArray>& gprs) {
    // With no modem, "E" gives "E|||"; with modem text "G", "E|G||".
    return ethernet + '|' + gprs.value_or(QByteArray()) + "||";
}
