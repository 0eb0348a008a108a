// The masking of secrets in every text the program shows, prints, saves or journals.
#include <QRandomGenerator>
#include <QTest>

#include "core/mascara_segredos.h"

namespace {

// The value planted in every shape below; no masked output may contain it anywhere.
const QString kSegredo = QStringLiteral("S3CR3T");

// A secret planted in each shape a device text may carry it.
struct Forma {
    // Row name for QTest, shown when the row fails.
    const char* nome;
    QString texto;
};
// Each entry hides kSegredo in one shape, for example: XML elements and attributes raw or escaped
// once or twice, CDATA, comments, unclosed or mismatched tags, key=value and key: value pairs,
// JSON, names with accents or other scripts, and the known code.
QList<Forma> formasComSegredo() {
    return {
        {"atributo escapado", QStringLiteral("&lt;e senha=&quot;S3CR3T&quot;/&gt;")},
        {"aspas com barra", QStringLiteral("<e senha=\\\"S3CR3T\\\"/>")},
        {"aspas com barra, escapado", QStringLiteral("&lt;e senha=\\&quot;S3CR3T\\&quot;/&gt;")},
        {"> em atributo e CDATA", QStringLiteral("<senha a=\">\"><![CDATA[S3CR3T]]></senha>")},
        {"comentário antes", QStringLiteral("<senha><!-- c -->S3CR3T</senha>")},
        {"filho antes", QStringLiteral("<senha>a<b/>S3CR3T</senha>")},
        {"filho com o segredo", QStringLiteral("<senha><valor>S3CR3T</valor></senha>")},
        {"atributo do elemento secreto", QStringLiteral("<senha valor=\"S3CR3T\"/>")},
        {"atributo sem aspas", QStringLiteral("<e senha=S3CR3T>")},
        {"elemento sem fecho", QStringLiteral("<senha>S3CR3T")},
        {"elemento sem fecho, na linha seguinte", QStringLiteral("<senha>\n  S3CR3T")},
        {"fecho sem abertura", QStringLiteral("S3CR3T</senha>")},
        {"fecho de outro nome", QStringLiteral("<Senha>S3CR3T</senha>")},
        {"elemento escapado", QStringLiteral("&lt;proxy_senha&gt;S3CR3T&lt;/proxy_senha&gt;")},
        {"escapado duas vezes", QStringLiteral("&amp;lt;senha&amp;gt;S3CR3T&amp;lt;/senha&amp;gt;")},
        {"CDATA com fecho dentro", QStringLiteral("<senha><![CDATA[x</senha>S3CR3T]]></senha>")},
        {"dentro de CDATA", QStringLiteral("<x><![CDATA[<senha>S3CR3T</senha>]]></x>")},
        {"dentro de comentário", QStringLiteral("<!-- <psk>S3CR3T</psk> -->")},
        {"atributo com <", QStringLiteral("<e senha=\"a<b S3CR3T\"/>")},
        {"senha=", QStringLiteral("senha=S3CR3T")},
        {"psk:", QStringLiteral("psk: S3CR3T")},
        {"chave=", QStringLiteral("chave=S3CR3T")},
        {"JSON", QStringLiteral("\"senha\": \"S3CR3T\"")},
        {"JSON com apóstrofos", QStringLiteral("{'token':'S3CR3T'}")},
        {"password:", QStringLiteral("password: S3CR3T")},
        {"chave dentro de um valor", QStringLiteral("senha=psk: S3CR3T")},
        {"chave com espaços", QStringLiteral("wifi.key = S3CR3T")},
        {"nome com acento", QStringLiteral("<códigoSenha>S3CR3T</códigoSenha>")},
        {"atributo com acento", QStringLiteral("<configuração contraseñaKey=\"S3CR3T\"/>")},
        {"nome em cirílico", QStringLiteral("<ключToken>S3CR3T</ключToken>")},
        {"par com acento", QStringLiteral("senhaDoUsuário=S3CR3T")},
        {"maiúsculas", QStringLiteral("<PSK>S3CR3T</PSK>")},
        {"o código conhecido", QStringLiteral("erro: codigo C0D1G0S3CR3T recusado")},
        {"o código conhecido, escapado", QStringLiteral("<x>C0D1G0&quot;S3CR3T</x>")},
    };
}

// The code typed for the run in the shapes above.
const QStringList kConhecidos = {QStringLiteral("C0D1G0S3CR3T"), QStringLiteral("C0D1G0\"S3CR3T")};

// Pieces of ordinary and odd text to put around a planted secret.
const QStringList kPedacos = {
    QStringLiteral("MFE em operação"),
    QStringLiteral(" "),
    QStringLiteral("\n"),
    QStringLiteral("\r\n"),
    QStringLiteral("|"),
    QStringLiteral("<a>"),
    QStringLiteral("</a>"),
    QStringLiteral("<b x=\"1\">"),
    QStringLiteral("&amp;"),
    QStringLiteral("&"),
    QStringLiteral("&lt;"),
    QStringLiteral("\""),
    QStringLiteral("'"),
    QStringLiteral("\\"),
    QStringLiteral("<!--"),
    QStringLiteral("-->"),
    QStringLiteral("<![CDATA["),
    QStringLiteral("]]>"),
    QStringLiteral("chave de acesso"),
    QStringLiteral("CNPJ: 12345678000195"),
    QStringLiteral("="),
    QStringLiteral(":"),
    QStringLiteral("ção"),
    QStringLiteral("<senha>"),
    QStringLiteral("</senha>"),
    QStringLiteral("<"),
    QStringLiteral(">"),
    QStringLiteral("x"),
    QStringLiteral("7"),
    QStringLiteral("<?xml version=\"1.0\"?>"),
};

// Joins zero to five pieces picked from kPedacos, so one planted shape is tried with varied text
// before and after it.
QString aoAcaso(QRandomGenerator& g) {
    QString s;
    const int n = int(g.bounded(6));
    for (int i = 0; i < n; ++i) s += kPedacos[int(g.bounded(kPedacos.size()))];
    return s;
}

}  // namespace

class TestMascaraSegredos : public QObject {
    Q_OBJECT
private slots:
    // cleanup runs after every test function. Codes registered with mascara::conhece are global,
    // so they are forgotten here before the next test.
    void cleanup() { mascara::esqueceConhecidos(); }

    // Inputs are masked with the known code C0D1G0. Secret values become ••••, while tags,
    // attribute names, quoting and other values stay as they were.
    void mascaraTexto_data() {
        QTest::addColumn<QString>("entrada");
        QTest::addColumn<QString>("esperado");
        QTest::newRow("elemento") << "<a><senha>x1</senha><usuario>u</usuario></a>"
                                  << "<a><senha>••••</senha><usuario>u</usuario></a>";
        // Inside an escaped secret element the ordinary attribute tipo is masked as well, not only
        // the content.
        QTest::newRow("escapado, com atributo")
            << "&lt;proxy_senha tipo=\"1\"&gt;p&lt;/proxy_senha&gt;"
            << "&lt;proxy_senha tipo=\"••••\"&gt;••••&lt;/proxy_senha&gt;";
        QTest::newRow("maiúsculas e vários")
            << "<PSK>a</PSK>|<codigo>b</codigo>|<SignatureValue>c</SignatureValue>"
            << "<PSK>••••</PSK>|<codigo>••••</codigo>|<SignatureValue>••••</SignatureValue>";
        // An element named chaves is masked as a whole, its child tags included.
        QTest::newRow("dentro de outro") << "<chaves><key>k1</key></chaves>"
                                         << "<chaves>••••</chaves>";
        QTest::newRow("CDATA") << "<senha><![CDATA[s<3>]]></senha>"
                               << "<senha>••••</senha>";
        // An opening without a closing masks up to the end of its line; the next line is read
        // normally.
        QTest::newRow("abertura sem fecho, até o fim da linha") << "<senha>s3 <x>\n<y>z</y>"
                                                                << "<senha>••••\n<y>z</y>";
        QTest::newRow("CDATA sem fim") << "<senha><![CDATA[s3"
                                       << "<senha>••••";
        // Single quotes are kept around the mask, and the other attribute is left alone.
        QTest::newRow("atributo") << "<x chave='k1' id=\"2\"/>"
                                  << "<x chave='••••' id=\"2\"/>";
        // Backslash-escaped quotes are taken as the attribute's quotes.
        QTest::newRow("aspas com barra") << "<e senha=\\\"S\\\" id=\\\"2\\\"/>"
                                         << "<e senha=\\\"••••\\\" id=\\\"2\\\"/>";
        // The known code is masked anywhere in the text, with no secret name near it.
        QTest::newRow("o código conhecido") << "erro: codigo C0D1G0 recusado"
                                            << "erro: codigo •••• recusado";
        // An unquoted pair value ends at the next blank, and a quoted one is masked whole inside
        // its quotes. ssid and user keep their values.
        QTest::newRow("pares") << "ssid=loja senha=abc psk: \"x y\" user=u"
                               << "ssid=loja senha=•••• psk: \"••••\" user=u";
        QTest::newRow("JSON") << "{\"usuario\": \"u\", \"senha\": \"p\", \"n\": 2}"
                              << "{\"usuario\": \"u\", \"senha\": \"••••\", \"n\": 2}";
        // Each line of a multi-line secret is masked on its own, so the line count stays the same.
        QTest::newRow("linhas mantidas") << "<senha>\na\nb\n</senha>"
                                         << "<senha>\n••••\n••••\n</senha>";
        QTest::newRow("nada a esconder") << "<SSID>loja</SSID>"
                                         << "<SSID>loja</SSID>";
        // An empty secret stays empty, with no mask added.
        QTest::newRow("vazio") << "<senha></senha>"
                               << "<senha></senha>";
    }
    void mascaraTexto() {
        QFETCH(QString, entrada);
        QFETCH(QString, esperado);
        // The code is passed in the call; nothing is registered.
        QCOMPARE(mascara::texto(entrada, {QStringLiteral("C0D1G0")}), esperado);
    }

    // The device's ordinary texts, and the program's own, read as they came.
    void textoComumFica_data() {
        // Texts that use words such as chave, codigo and assinatura, or carry key-like numbers,
        // must come back unchanged when no code is known.
        QTest::addColumn<QString>("texto");
        const char* const comuns[] = {
            "Resposta do MFE: 10000 - Resposta com Sucesso",
            "Chave de acesso gerada: 35240112345678000195590009000040190000123456",
            "Cancelamento recusado: a chave CFe35240112345678000195590009000040190000123456 não é a da "
            "última venda",
            "Chave: CFe35240112345678000195590009000040190000123456",
            "000123|06000|0000|Emitido|||PENGZT48aW5mQ0ZlIElkPSJDRmUzNTI0MDEx+Psk==|20240131",
            "chave de acesso do CF-e, CNPJ: 12345678000195",
            "Ativação concluída: CNPJ 12345678000195",
            "Codigo de ativacao invalido",
            "Código: 1234\n\nRejeição: chave de acesso inválida",
            "Novo codigo e confirmacao diferentes",
            "Opcao invalida (1 codigo de ativacao, 2 codigo de emergencia)",
            "Certificado ICP-Brasil recusado: nao corresponde a chave do equipamento",
            "Erro de validacao do conteudo: chCanc difere da chave informada",
            "Assinatura do AC registrada",
            "Assinatura fora do padrao informado",
            "Módulo criptográfico: verificado, sem erros",
            "12:30:45 | 2024-01-31 | a < b > c & d",
            "000123|13000|0000|Assinatura do AC Registrada|1000|SEFAZ: ok",
            "482913|10000|Resposta com Sucesso|||900004019|IPFIX|192.168.0.10|ETHE|<config><tipoInter>ETHE"
            "</tipoInter><SSID>loja</SSID><seg>WPA</seg></config>|NA",
            "<CFe><infCFe Id=\"CFe35240112345678000195590009000040190000123456\"><ide><cUF>35</cUF>"
            "</ide></infCFe></CFe>",
        };
        // The text itself names each row.
        for (const char* t : comuns) QTest::newRow(t) << QString::fromUtf8(t);
    }
    void textoComumFica() {
        QFETCH(QString, texto);
        QCOMPARE(mascara::texto(texto), texto);
    }

    void segredoPlantadoNaoSobrevive_data() {
        QTest::addColumn<QString>("forma");
        for (const Forma& f : formasComSegredo()) QTest::newRow(f.nome) << f.texto;
    }
    void segredoPlantadoNaoSobrevive() {
        QFETCH(QString, forma);
        // The known codes are passed in the call, so the shapes with the code work without
        // mascara::conhece.
        const QString sozinha = mascara::texto(forma, kConhecidos);
        QVERIFY2(!sozinha.contains(kSegredo), qPrintable(sozinha));
        // The mask must appear, so the secret was replaced and not simply dropped with the text
        // around it.
        QVERIFY(sozinha.contains(mascara::kMascara));
        // Embedded in random surroundings, the same every run.
        QRandomGenerator g(20261213);
        for (int i = 0; i < 300; ++i) {
            const QString entrada = aoAcaso(g) + forma + aoAcaso(g);
            const QString saida = mascara::texto(entrada, kConhecidos);
            QVERIFY2(!saida.contains(kSegredo), qPrintable(entrada + QStringLiteral(" -> ") + saida));
        }
    }

    void codigoDaExecucao() {
        // Until a code is registered, this text comes back unchanged.
        const QString t = QStringLiteral("eco: ABCD1234 e abcd1234");
        QCOMPARE(mascara::texto(t), t);
        mascara::conhece(QStringLiteral("ABCD1234"));
        // After conhece, every occurrence is masked whatever its case, "abcd1234" included;
        // esqueceConhecidos undoes it.
        QCOMPARE(mascara::texto(t), QStringLiteral("eco: •••• e ••••"));
        mascara::esqueceConhecidos();
        QCOMPARE(mascara::texto(t), t);
    }

    // A code of digits only is masked as a number of its own, not inside a CNPJ or a document key.
    void codigoNumerico() {
        // "x12345678" is masked, since a letter does not join the digits to a longer number. The
        // CNPJ's fourteen digits are left alone.
        mascara::conhece(QStringLiteral("12345678"));
        QCOMPARE(mascara::texto(QStringLiteral("codigo 12345678 recusado; CNPJ 12345678000195; x12345678")),
                 QStringLiteral("codigo •••• recusado; CNPJ 12345678000195; x••••"));
    }

    void linhasFicamNoLugar() {
        const QStringList l = {QStringLiteral("a <senha>"), QStringLiteral("p1"),
                               QStringLiteral("</senha> b"), QStringLiteral("psk=x")};
        // linhas masks the lines as one text. Secret content between an opening and a closing on
        // other lines is masked, and the lines keep their count and order.
        QCOMPARE(mascara::linhas(l), (QStringList{QStringLiteral("a <senha>"), QStringLiteral("••••"),
                                                  QStringLiteral("</senha> b"), QStringLiteral("psk=••••")}));
    }

    // The CDATA holds "a</senha>b" as text, so the secret ends at the real closing tag. The mask
    // must cover the CDATA and the text after it, while seg stays visible.
    void documentoLidoPorInteiro() {
        // A well-formed document: the content of a secret element is what the XML reader says it is.
        const QString doc = QStringLiteral(
            "<?xml version=\"1.0\"?>\n<config>\n  <senha><![CDATA[a</senha>b]]>S3CR3T</senha>\n"
            "  <seg>WPA</seg>\n</config>");
        const QString m = mascara::texto(doc);
        QVERIFY2(!m.contains(kSegredo) && !m.contains(QLatin1String("b]]>")), qPrintable(m));
        QVERIFY(m.contains(QStringLiteral("<seg>WPA</seg>")));
    }

    void mascaraDocumento() {
        // documento parses a whole XML text and returns the masked document, or nothing.
        const auto doc = mascara::documento(
            "<?xml version=\"1.0\"?><config><seg>WPA</seg><codigo>w1f1</codigo>"
            "<chaves><key n=\"1\">k</key></chaves><senha><![CDATA[s3]]></senha><x "
            "password=\"p\">v</x><senha valor=\"v4l\"/><m>psk=c0d</m></config>");
        QVERIFY(doc);
        QVERIFY2(!doc->contains(QLatin1String("w1f1")) && !doc->contains(QLatin1String("s3")) &&
                     !doc->contains(QLatin1String(">k<")) && !doc->contains(QLatin1String("\"p\"")) &&
                     !doc->contains(QLatin1String("v4l")) && !doc->contains(QLatin1String("c0d")),
                 qPrintable(*doc));
        // codigo's content, password's value, key's content and the pair value psk=c0d inside m
        // are all hidden, while x keeps its content v.
        QVERIFY(doc->contains(QStringLiteral("<codigo>••••</codigo>")));
        QVERIFY(doc->contains(QStringLiteral("<seg>WPA</seg>")));
        QVERIFY(doc->contains(QStringLiteral("<x password=\"••••\">v</x>")));
        // Input that is malformed or not XML gives no document at all.
        QVERIFY(!mascara::documento("<config><senha>s3"));
        QVERIFY(!mascara::documento("não é XML"));
    }

    // Texts that made the old masking cost the square of their length read in one pass: this only
    // checks that they come back at all (the time is measured in bench/).
    void textosHostisTerminam_data() {
        // Each row repeats one fragment thousands of times, so none of its openings ever ends.
        QTest::addColumn<QString>("texto");
        QTest::newRow("&lt;senha ") << QStringLiteral("&lt;senha ").repeated(16000);
        QTest::newRow("<senha> sem fecho") << QStringLiteral("<senha>\n").repeated(20000);
        QTest::newRow("aspas sem fim") << QStringLiteral("<a b=\"").repeated(20000);
        QTest::newRow("senha=") << QStringLiteral("senha=").repeated(20000);
    }
    void textosHostisTerminam() {
        QFETCH(QString, texto);
        // Only a non-empty result is required: the masking must finish and return text.
        QVERIFY(!mascara::texto(texto).isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestMascaraSegredos)
#include "test_mascara_segredos.moc"
