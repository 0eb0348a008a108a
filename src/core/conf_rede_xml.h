#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>
#include <optional>

// The network configuration documents the device takes: an XML declaration naming utf-8 and one
// root element `config` whose children each hold one value, with no attributes and no whitespace
// between elements, the whole on one line ended by CRLF. Values are escaped by the XML writer, so
// any text (markup characters, accents) reaches the device as the same text; tab, line feed and
// carriage return go as character references, so that they too read back as they were and the
// document stays one line. The characters XML 1.0 cannot carry at all (see valorAceitoEmXml) are
// refused by the callers before a document is built; the builders leave them out, so that a
// document is always well-formed. The builders are pure: the callers write the bytes to disk.

// Whether every character of the value can go into a document: all but the control characters
// other than tab, line feed and carriage return, U+FFFE, U+FFFF and unpaired surrogates.
bool valorAceitoEmXml(QStringView valor);

// One interface as the parameters dataset keeps it (the network fields of its record).
struct ConfRede {
    QString tipoInter;  // "ETHE" or "WIFI"
    QString SSID, seg, codigo;
    QString tipoLan;  // "DHCP", "IPFIX" or "PPPoE"
    QString lanIP, lanMask, lanGW, lanDNS1, lanDNS2;
    QString usuario, senha;
    QString proxy;  // "0" none, "1" with settings, "2" transparent
    QString proxy_ip, proxy_porta, proxy_user, proxy_senha;
};

// The 3G/GPRS interface of the two-interface configuration, as its page holds it.
struct ModemGprs {
    bool ipFixo = false;  // the network combo on "IP FIXO"
    QString lanIP, lanMask, lanGW, lanDNS1, lanDNS2;
    int proxy = 0;  // item index of the proxy combo
    QString proxy_ip, proxy_porta, proxy_user, proxy_senha;
    QString usuario, senha, phone, APN;

    // The modem is configured only when all four of its values are given.
    bool completo() const;
    // The same values without leading and trailing blanks, as they are written.
    ModemGprs aparado() const;
};

// Which interface the device uses first (the priority group's item).
enum class Prioridade { EthernetPrimeiro = 0, GprsPrimeiro = 1 };

// ConfRede.xml: the single-interface configuration.
QByteArray xmlConfRede(const ConfRede& rede);
// ConfRedeMFE1.xml: the same children followed by `prioridade`.
QByteArray xmlConfRedeMFE1(const ConfRede& rede, Prioridade prioridade);
// ConfRedeMFE2.xml: the modem, values written as given (callers pass them trimmed).
QByteArray xmlConfRedeMFE2(const ModemGprs& modem, Prioridade prioridade);

// The configuration data of the two-interface function: the Ethernet text, "|", the 3G/GPRS text
// when there is one, then "||".
QByteArray dadosConfiguracaoMFE(const QByteArray& ethernet, const std::optional<QByteArray>& gprs);
