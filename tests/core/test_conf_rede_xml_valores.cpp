// The network documents carry any value they accept: read back, every value is the same text,
// and the document stays one well-formed line ended by CRLF, whatever the value.
#include <QHash>
#include <QTest>
#include <QXmlStreamReader>
#include <random>

#include "core/conf_rede_xml.h"

namespace {

using Valores = QHash<QString, QString>;

// The children of `config` as a reader sees them; nothing when the document is not well-formed.
std::optional<Valores> le(const QByteArray& documento) {
    QXmlStreamReader xml(documento);
    Valores valores;
    if (!xml.readNextStartElement() || xml.name() != QLatin1String("config")) return std::nullopt;
    while (xml.readNextStartElement()) {
        const QString nome = xml.name().toString();
        valores.insert(nome, xml.readElementText());
    }
    while (!xml.atEnd()) xml.readNext();
    if (xml.hasError()) return std::nullopt;
    return valores;
}

// One line: the only line break is the CRLF at the end.
bool umaLinha(const QByteArray& documento) {
    return documento.endsWith("\r\n") && !documento.chopped(2).contains('\r') &&
           !documento.chopped(2).contains('\n');
}

// The three documents with the value in every text field each writes.
QList<std::pair<QByteArray, QStringList>> documentos(const QString& valor) {
    ConfRede r;
    r.tipoInter = QStringLiteral("WIFI");
    r.seg = QStringLiteral("WPA2");
    r.SSID = r.codigo = valor;
    r.tipoLan = QStringLiteral("PPPoE");
    r.usuario = r.senha = valor;
    r.proxy = QStringLiteral("1");
    r.proxy_ip = r.proxy_porta = r.proxy_user = r.proxy_senha = valor;
    const QStringList daInterface{"SSID",     "codigo",      "usuario",    "senha",
                                  "proxy_ip", "proxy_porta", "proxy_user", "proxy_senha"};
    ModemGprs m;
    m.ipFixo = true;
    m.lanIP = m.lanMask = m.lanGW = m.lanDNS1 = m.lanDNS2 = valor;
    m.proxy = 1;
    m.proxy_ip = m.proxy_porta = m.proxy_user = m.proxy_senha = valor;
    m.usuario = m.senha = m.phone = m.APN = valor;
    const QStringList doModem{"lanIP",    "lanMask",     "lanGW",      "lanDNS1",     "lanDNS2",
                              "proxy_ip", "proxy_porta", "proxy_user", "proxy_senha", "usuario",
                              "senha",    "phone",       "APN"};
    return {{xmlConfRede(r), daInterface},
            {xmlConfRedeMFE1(r, Prioridade::EthernetPrimeiro), daInterface},
            {xmlConfRedeMFE2(m, Prioridade::GprsPrimeiro), doModem}};
}

// The property: a value accepted reads back as itself from every document; whatever the value,
// accepted or not, every document is one well-formed line.
void confere(const QString& valor) {
    const bool aceito = valorAceitoEmXml(valor);
    for (const auto& [documento, campos] : documentos(valor)) {
        QVERIFY2(umaLinha(documento), documento.constData());
        const std::optional<Valores> lidos = le(documento);
        QVERIFY2(lidos, documento.constData());
        if (!aceito) continue;
        for (const QString& campo : campos) QCOMPARE(lidos->value(campo), valor);
    }
}

}  // namespace

class TestConfRedeXmlValores : public QObject {
    Q_OBJECT
private slots:
    void idaEVolta_data() {
        QTest::addColumn<QString>("valor");
        QTest::addColumn<bool>("aceito");
        QTest::newRow("vazio") << QString() << true;
        QTest::newRow("simples") << QStringLiteral("loja") << true;
        QTest::newRow("CRLF") << QStringLiteral("ETHE\r\nX") << true;
        QTest::newRow("LF") << QStringLiteral("a\nb") << true;
        QTest::newRow("CR só") << QStringLiteral("\r") << true;
        QTest::newRow("TAB") << QStringLiteral("\ta\t") << true;
        QTest::newRow("brancos nas pontas") << QStringLiteral("  s  ") << true;
        QTest::newRow("marcação") << QStringLiteral("<a href=\"x\">&amp;</a>'") << true;
        QTest::newRow("barra") << QStringLiteral("a|b||") << true;
        QTest::newRow("referência escrita") << QStringLiteral("&#13;&#124;") << true;
        QTest::newRow("acentos") << QStringLiteral("Senha çãé") << true;
        QTest::newRow("fora do plano básico") << QString::fromUtf8("\xF0\x9F\x94\x91") << true;
        QTest::newRow("DEL e C1") << QString(QChar(0x7F)) + QChar(0x85) + QChar(0x9F) << true;
        QTest::newRow("NUL") << QString(QChar(0)) << false;
        QTest::newRow("SOH no meio") << QStringLiteral("a\x01z") << false;
        QTest::newRow("ESC") << QStringLiteral("\x1B[0m") << false;
        QTest::newRow("US") << QStringLiteral("\x1F") << false;
        QTest::newRow("U+FFFE") << QString(QChar(0xFFFE)) << false;
        QTest::newRow("U+FFFF") << QString(QChar(0xFFFF)) << false;
        QTest::newRow("metade alta só") << QStringLiteral("a") + QChar(0xD83D) << false;
        QTest::newRow("metade baixa só") << QString(QChar(0xDD11)) + QStringLiteral("a") << false;
        QTest::newRow("metades trocadas") << QString(QChar(0xDD11)) + QChar(0xD83D) << false;
    }
    void idaEVolta() {
        QFETCH(QString, valor);
        QFETCH(bool, aceito);
        QCOMPARE(valorAceitoEmXml(valor), aceito);
        confere(valor);
    }

    // The line breaks go as character references: the form the device is given.
    void quebrasComoReferencias() {
        ConfRede r;
        r.tipoInter = QStringLiteral("ETHE\r\n\tX");
        QVERIFY(xmlConfRede(r).contains("<tipoInter>ETHE&#13;&#10;&#9;X</tipoInter>"));
    }

    // Values drawn from the characters that matter and from the whole UTF-16 range, with a fixed seed.
    void idaEVoltaSorteada() {
        std::mt19937 sorteio(20261213);
        const QString especiais = QStringLiteral("\t\n\r <>&;\"'|#ç ") + QChar(0) + QChar(0x1F) +
                                  QChar(0x7F) + QChar(0xD83D) + QChar(0xDD11) + QChar(0xFFFE) + QChar(0xFFFD);
        for (int i = 0; i < 1500; ++i) {
            QString valor;
            const int tamanho = int(sorteio() % 24);
            for (int j = 0; j < tamanho; ++j) {
                valor += sorteio() % 2 ? especiais[qsizetype(sorteio() % especiais.size())]
                                       : QChar(char16_t(sorteio() % 0x10000));
            }
            confere(valor);
            if (QTest::currentTestFailed()) {
                qWarning("valor: %s", qPrintable(QString::fromLatin1(valor.toUtf8().toPercentEncoding())));
                return;
            }
        }
    }
};

QTEST_GUILESS_MAIN(TestConfRedeXmlValores)
#include "test_conf_rede_xml_valores.moc"
