// The network configuration documents, byte for byte against the files kept beside this test.
#include <QTest>

#include "core/conf_rede_xml.h"
#include "core/config_files.h"
#include "support/file_bytes.h"

Q_DECLARE_METATYPE(ConfRede)
Q_DECLARE_METATYPE(ModemGprs)
Q_DECLARE_METATYPE(Prioridade)

namespace {

// Reads a fixture from the CONF_REDE_FIXTURES folder. An empty read, whether from a missing file
// or an empty one, stops the whole test run rather than comparing against nothing.
QByteArray esperado(const QString& nome) {
    const QByteArray bytes = readAll(QStringLiteral(CONF_REDE_FIXTURES "/") + nome);
    if (bytes.isEmpty()) qFatal("fixture %s missing", qPrintable(nome));
    return bytes;
}

// The smallest record: Ethernet, DHCP and proxy "0". defaultsAreTheFileCreatedAtStart checks that
// it writes the same bytes as the file made at first start.
ConfRede padrao() {
    ConfRede r;
    r.tipoInter = QStringLiteral("ETHE");
    r.tipoLan = QStringLiteral("DHCP");
    r.proxy = QStringLiteral("0");
    return r;
}

// Takes the record by value and returns the changed copy, so builders chain, for example
// comProxy(ipFixo(padrao()), "1"). lanDNS2 stays empty.
ConfRede ipFixo(ConfRede r) {
    r.tipoLan = QStringLiteral("IPFIX");
    r.lanIP = QStringLiteral("192.168.10.20");
    r.lanMask = QStringLiteral("255.255.255.0");
    r.lanGW = QStringLiteral("192.168.10.1");
    r.lanDNS1 = QStringLiteral("8.8.8.8");
    return r;
}

// Fills all four proxy details whatever the mode, so the rows can show which modes write them and
// which leave them out.
ConfRede comProxy(ConfRede r, const char* proxy) {
    r.proxy = QLatin1String(proxy);
    r.proxy_ip = QStringLiteral("10.0.0.8");
    r.proxy_porta = QStringLiteral("3128");
    r.proxy_user = QStringLiteral("loja");
    r.proxy_senha = QStringLiteral("s3nh4");
    return r;
}

// Starts from padrao, so the LAN stays DHCP; the "NONE" row checks the open-network output.
ConfRede wifi(const char* seg) {
    ConfRede r = padrao();
    r.tipoInter = QStringLiteral("WIFI");
    r.SSID = QStringLiteral("Loja");
    r.seg = QLatin1String(seg);
    r.codigo = QStringLiteral("chave-wifi");
    return r;
}

// The four values are decoded as UTF-8, so markup and bars in them reach the writer unchanged.
ModemGprs modem(const char* usuario, const char* senha, const char* phone, const char* apn) {
    ModemGprs m;
    m.usuario = QString::fromUtf8(usuario);
    m.senha = QString::fromUtf8(senha);
    m.phone = QString::fromUtf8(phone);
    m.APN = QString::fromUtf8(apn);
    return m;
}

}  // namespace

class TestConfRedeXml : public QObject {
    Q_OBJECT
private slots:
    void umaInterface_data() {
        QTest::addColumn<ConfRede>("registro");
        QTest::addColumn<QString>("arquivo");
        QTest::newRow("defaults") << padrao() << "padrao.xml";
        // Fixed address plus proxy mode "1" plus a second DNS, so every LAN and proxy field is
        // written.
        ConfRede fixo = comProxy(ipFixo(padrao()), "1");
        fixo.lanDNS2 = QStringLiteral("1.1.1.1");
        QTest::newRow("fixed address, proxy with settings") << fixo << "ip_fixo_com_proxy.xml";
        // The typed addresses and proxy details stay in the record but are not written.
        QTest::newRow("transparent proxy") << comProxy(padrao(), "2") << "transparente.xml";
        // Same file as the row before: with DHCP a typed lanIP changes nothing in the output.
        ConfRede transparente = comProxy(padrao(), "2");
        transparente.lanIP = QStringLiteral("192.168.10.20");
        QTest::newRow("DHCP keeps typed address out") << transparente << "transparente.xml";
        QTest::newRow("Wi-Fi with a key") << wifi("WPA2") << "wifi.xml";
        QTest::newRow("open Wi-Fi") << wifi("NONE") << "wifi_aberta.xml";
        ConfRede pppoe = padrao();
        pppoe.tipoLan = QStringLiteral("PPPoE");
        pppoe.usuario = QStringLiteral("cliente@provedor");
        pppoe.senha = QStringLiteral("ppp");
        QTest::newRow("PPPoE") << pppoe << "pppoe.xml";
        ConfRede marcacao = comProxy(padrao(), "1");
        marcacao.proxy_porta = QStringLiteral("80");
        marcacao.proxy_user = QStringLiteral("São João");
        // The quote, less-than, ampersand and greater-than signs must be escaped, and é must come
        // out in the document's encoding.
        marcacao.proxy_senha = QStringLiteral("a<b&c>d\"é");
        QTest::newRow("markup and accents") << marcacao << "escapes.xml";
    }
    void umaInterface() {
        QFETCH(ConfRede, registro);
        QFETCH(QString, arquivo);
        // Compared byte for byte, so spacing, element order and the line ending all count.
        QCOMPARE(xmlConfRede(registro), esperado(arquivo));
    }

    void defaultsAreTheFileCreatedAtStart() { QCOMPARE(xmlConfRede(padrao()), defaultConfRedeContent()); }

    void ethernetDoMfe_data() {
        QTest::addColumn<ConfRede>("registro");
        QTest::addColumn<Prioridade>("prioridade");
        QTest::addColumn<QString>("arquivo");
        QTest::newRow("Ethernet first")
            << ipFixo(padrao()) << Prioridade::EthernetPrimeiro << "mfe1_ethernet_primeiro.xml";
        ConfRede barra = comProxy(padrao(), "1");
        barra.proxy_porta = QStringLiteral("8080");
        barra.proxy_user = QStringLiteral("a|b");
        barra.proxy_senha = QStringLiteral("x");
        // A bar would split the document where the device separates the interfaces.
        QTest::newRow("3G/GPRS first, bar in a value")
            << barra << Prioridade::GprsPrimeiro << "mfe1_gprs_primeiro.xml";
    }
    void ethernetDoMfe() {
        QFETCH(ConfRede, registro);
        QFETCH(Prioridade, prioridade);
        QFETCH(QString, arquivo);
        const QByteArray bytes = xmlConfRedeMFE1(registro, prioridade);
        QCOMPARE(bytes, esperado(arquivo));
        // Checked apart from the fixture, so that a fixture holding a bar could not hide one in
        // the output.
        QVERIFY(!bytes.contains('|'));
    }

    void modemDoMfe_data() {
        QTest::addColumn<ModemGprs>("valores");
        QTest::addColumn<Prioridade>("prioridade");
        QTest::addColumn<QString>("arquivo");
        QTest::newRow("Ethernet first") << modem("tim", "wqz", "*99#", "timbrasil.br")
                                        << Prioridade::EthernetPrimeiro << "mfe2_ethernet_primeiro.xml";
        QTest::newRow("3G/GPRS first, markup and bar")
            << modem("m&m", "p|w", "*99#", "apn.operadora.com.br") << Prioridade::GprsPrimeiro
            << "mfe2_gprs_primeiro.xml";
    }
    void modemDoMfe() {
        QFETCH(ModemGprs, valores);
        QFETCH(Prioridade, prioridade);
        QFETCH(QString, arquivo);
        QCOMPARE(xmlConfRedeMFE2(valores, prioridade), esperado(arquivo));
    }

    void modemConfiguradoSoComOsQuatroValores_data() {
        QTest::addColumn<ModemGprs>("valores");
        QTest::addColumn<bool>("completo");
        QTest::newRow("all four") << modem("tim", "wqz", "*99#", "timbrasil.br") << true;
        QTest::newRow("none") << modem("", "", "", "") << false;
        QTest::newRow("three of four") << modem("tim", "wqz", "*99#", "") << false;
        // A value of only blanks counts as missing, so " " makes the modem incomplete.
        QTest::newRow("a blank is empty") << modem("tim", " ", "*99#", "timbrasil.br") << false;
    }
    void modemConfiguradoSoComOsQuatroValores() {
        QFETCH(ModemGprs, valores);
        QFETCH(bool, completo);
        QCOMPARE(valores.completo(), completo);
    }

    void modemWrittenTrimmed() {
        // aparado trims every value, and the trimmed record writes the same bytes as the untrimmed
        // fixture values.
        const ModemGprs m = modem("  tim ", " wqz", "*99# ", " timbrasil.br ").aparado();
        QCOMPARE(xmlConfRedeMFE2(m, Prioridade::EthernetPrimeiro), esperado("mfe2_ethernet_primeiro.xml"));
    }

    void dadosDasDuasInterfaces() {
        // The two documents are joined by a bar and followed by "||"; worked: "<a/>" and "<b/>"
        // give "<a/>|<b/>||".
        QCOMPARE(dadosConfiguracaoMFE("<a/>", QByteArray("<b/>")), QByteArray("<a/>|<b/>||"));
        // Without a second document its slot stays empty, which gives three bars in a row.
        QCOMPARE(dadosConfiguracaoMFE("<a/>", std::nullopt), QByteArray("<a/>|||"));
    }
};

QTEST_GUILESS_MAIN(TestConfRedeXml)
#include "test_conf_rede_xml.moc"
