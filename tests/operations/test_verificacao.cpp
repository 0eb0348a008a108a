// The summary's rules (what looks wrong in a device's answers) and the masking of secrets in the
// texts a diagnostic report shows.
#include <QTest>

#include "operations/mascara_segredos.h"
#include "operations/verificacao.h"

using verificacao::Estado;

namespace {

const QDateTime kAgora(QDate(2026, 3, 10), QTime(12, 0, 0));

QString rotulo(int i) {
    return QString::fromUtf8(RotulosStatus[i]);
}

// A healthy device's status, with some fields replaced.
QList<CampoStatus> status(const QList<std::pair<int, QString>>& trocas = {}) {
    QList<CampoStatus> s = {{rotulo(0), QStringLiteral("900004019")},
                            {rotulo(18), QStringLiteral("10/03/2026 - 09:00:00")},
                            {rotulo(21), QStringLiteral("31/12/2027")},
                            {rotulo(22), QStringLiteral("DESBLOQUEADO")},
                            {rotulo(52), QStringLiteral("0")}};
    for (const auto& [i, v] : trocas)
        for (CampoStatus& c : s)
            if (c.rotulo == rotulo(i)) c.valor = v;
    return s;
}

}  // namespace

class TestVerificacao : public QObject {
    Q_OBJECT
private slots:
    void regras_data() {
        QTest::addColumn<bool>("comunicou");
        QTest::addColumn<bool>("temStatus");
        QTest::addColumn<QList<CampoStatus>>("campos");
        QTest::addColumn<int>("estado");
        QTest::addColumn<QStringList>("motivos");
        const int ok = int(Estado::Ok), atencao = int(Estado::Atencao), falha = int(Estado::Falha);
        QTest::newRow("tudo certo") << true << true << status() << ok << QStringList{};
        QTest::newRow("sem comunicação nem status")
            << false << false << QList<CampoStatus>{} << falha
            << QStringList{"O status operacional não pôde ser lido.", "Sem comunicação com o MFE."};
        QTest::newRow("bloqueado") << true << true << status({{22, "BLOQUEIO SEFAZ"}}) << falha
                                   << QStringList{"MFE bloqueado ou violado: BLOQUEIO SEFAZ."};
        QTest::newRow("transmissão há 25 horas")
            << true << true << status({{18, "09/03/2026 - 11:00:00"}}) << atencao
            << QStringList{"Última transmissão à SEFAZ há mais de 24 horas (09/03/2026 - 11:00:00)."};
        QTest::newRow("transmissão há 24 horas ainda serve")
            << true << true << status({{18, "09/03/2026 - 12:00:00"}}) << ok << QStringList{};
        QTest::newRow("nunca transmitiu")
            << true << true << status({{18, "00/00/0000 - 00:00:00"}}) << atencao
            << QStringList{"Nenhuma transmissão à SEFAZ registrada."};
        QTest::newRow("cupons pendentes") << true << true << status({{52, "3"}}) << atencao
                                          << QStringList{"3 CF-e pendente(s) de envio à SEFAZ."};
        QTest::newRow("certificado vence em 30 dias")
            << true << true << status({{21, "09/04/2026"}}) << atencao
            << QStringList{"Certificado vence em 30 dia(s) (09/04/2026)."};
        QTest::newRow("certificado com 31 dias")
            << true << true << status({{21, "10/04/2026"}}) << ok << QStringList{};
        QTest::newRow("certificado vencido") << true << true << status({{21, "09/03/2026"}}) << falha
                                             << QStringList{"Certificado vencido em 09/03/2026."};
        QTest::newRow("o mais grave primeiro")
            << true << true << status({{52, "1"}, {22, "VIOLADO"}}) << falha
            << QStringList{"MFE bloqueado ou violado: VIOLADO.", "1 CF-e pendente(s) de envio à SEFAZ."};
    }
    void regras() {
        QFETCH(bool, comunicou);
        QFETCH(bool, temStatus);
        QFETCH(QList<CampoStatus>, campos);
        QFETCH(int, estado);
        QFETCH(QStringList, motivos);
        verificacao::Entrada e;
        e.comunicou = comunicou;
        if (temStatus) e.status = campos;
        e.agora = kAgora;
        const verificacao::Veredito v = verificacao::verifica(e);
        QCOMPARE(v.motivos, motivos);
        QCOMPARE(int(v.estado), estado);
    }

    void mascaraTexto_data() {
        QTest::addColumn<QString>("entrada");
        QTest::addColumn<QString>("esperado");
        QTest::newRow("elemento") << "<a><senha>x1</senha><usuario>u</usuario></a>"
                                  << "<a><senha>••••</senha><usuario>u</usuario></a>";
        QTest::newRow("escapado, com atributo") << "&lt;proxy_senha tipo=\"1\"&gt;p&lt;/proxy_senha&gt;"
                                                << "&lt;proxy_senha tipo=\"1\"&gt;••••&lt;/proxy_senha&gt;";
        QTest::newRow("maiúsculas e vários")
            << "<PSK>a</PSK>|<codigo>b</codigo>|<SignatureValue>c</SignatureValue>"
            << "<PSK>••••</PSK>|<codigo>••••</codigo>|<SignatureValue>••••</SignatureValue>";
        QTest::newRow("dentro de outro") << "<chaves><key>k1</key></chaves>"
                                         << "<chaves><key>••••</key></chaves>";
        QTest::newRow("CDATA") << "<senha><![CDATA[s<3>]]></senha>"
                               << "<senha>••••</senha>";
        QTest::newRow("abertura sem fecho") << "<senha>s3 <x>"
                                            << "<senha>••••<x>";
        QTest::newRow("CDATA sem fim") << "<senha><![CDATA[s3"
                                       << "<senha>••••";
        QTest::newRow("atributo") << "<x chave='k1' id=\"2\"/>"
                                  << "<x chave=\"••••\" id=\"2\"/>";
        QTest::newRow("o código conhecido") << "erro: codigo C0D1G0 recusado"
                                            << "erro: codigo •••• recusado";
        QTest::newRow("nada a esconder") << "<SSID>loja</SSID>"
                                         << "<SSID>loja</SSID>";
    }
    void mascaraTexto() {
        QFETCH(QString, entrada);
        QFETCH(QString, esperado);
        QCOMPARE(mascara::texto(entrada, {QStringLiteral("C0D1G0")}), esperado);
    }

    void mascaraDocumento() {
        const auto doc = mascara::documento(
            "<?xml version=\"1.0\"?><config><seg>WPA</seg><codigo>w1f1</codigo>"
            "<chaves><key n=\"1\">k</key></chaves><senha><![CDATA[s3]]></senha><x "
            "password=\"p\">v</x></config>");
        QVERIFY(doc);
        QVERIFY2(!doc->contains(QLatin1String("w1f1")) && !doc->contains(QLatin1String("s3")) &&
                     !doc->contains(QLatin1String(">k<")) && !doc->contains(QLatin1String("\"p\"")),
                 qPrintable(*doc));
        QVERIFY(doc->contains(QStringLiteral("<codigo>••••</codigo>")));
        QVERIFY(doc->contains(QStringLiteral("<seg>WPA</seg>")));
        QVERIFY(doc->contains(QStringLiteral("<x password=\"••••\">v</x>")));
        QVERIFY(!mascara::documento("<config><senha>s3"));
        QVERIFY(!mascara::documento("não é XML"));
    }
};

QTEST_GUILESS_MAIN(TestVerificacao)
#include "test_verificacao.moc"
