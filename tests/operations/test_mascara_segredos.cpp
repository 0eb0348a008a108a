// The masking of secrets in the texts a diagnostic report shows.
#include <QTest>

#include "operations/mascara_segredos.h"

class TestMascaraSegredos : public QObject {
    Q_OBJECT
private slots:
    void mascaraTexto_data() {
        QTest::addColumn<QString>("entrada");
        QTest::addColumn<QString>("esperado");
        // Only the secret element's content is masked; the element's name, its neighbours and
        // their contents stay.
        QTest::newRow("elemento") << "<a><senha>x1</senha><usuario>u</usuario></a>"
                                  << "<a><senha>••••</senha><usuario>u</usuario></a>";
        // Escaped markup is masked as well; the attribute in the opening tag is kept and only the
        // content changes.
        QTest::newRow("escapado, com atributo") << "&lt;proxy_senha tipo=\"1\"&gt;p&lt;/proxy_senha&gt;"
                                                << "&lt;proxy_senha tipo=\"1\"&gt;••••&lt;/proxy_senha&gt;";
        // Tag names keep their case, and each of several secrets in one text is masked on its own.
        QTest::newRow("maiúsculas e vários")
            << "<PSK>a</PSK>|<codigo>b</codigo>|<SignatureValue>c</SignatureValue>"
            << "<PSK>••••</PSK>|<codigo>••••</codigo>|<SignatureValue>••••</SignatureValue>";
        QTest::newRow("dentro de outro") << "<chaves><key>k1</key></chaves>"
                                         << "<chaves><key>••••</key></chaves>";
        // A CDATA section is replaced together with its wrapper, leaving only the mask between the
        // tags.
        QTest::newRow("CDATA") << "<senha><![CDATA[s<3>]]></senha>"
                               << "<senha>••••</senha>";
        // With no closing tag, the content is masked up to the next '<', and the space before it
        // goes too.
        QTest::newRow("abertura sem fecho") << "<senha>s3 <x>"
                                            << "<senha>••••<x>";
        // An unterminated CDATA section masks everything after the opening tag.
        QTest::newRow("CDATA sem fim") << "<senha><![CDATA[s3"
                                       << "<senha>••••";
        // A secret attribute's value is masked and requoted with double quotes, while other
        // attributes keep their value and quotes.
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
        // The second argument lists known secret values; in free text such as "codigo C0D1G0", the
        // listed value is masked.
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
        // Unlike texto, documento returns no result for unterminated XML or text that is not XML.
        QVERIFY(!mascara::documento("<config><senha>s3"));
        QVERIFY(!mascara::documento("não é XML"));
    }
};

QTEST_GUILESS_MAIN(TestMascaraSegredos)
#include "test_mascara_segredos.moc"
