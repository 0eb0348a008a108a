// The documents the tests page builds and the responses it reads, without a display.
#include <QFile>
#include <QTest>

#include "core/ansi_codec.h"
#include "core/documentos_venda.h"
#include "core/input_helpers.h"
#include "core/resposta.h"
#include "core/resposta_documento.h"

namespace {

// Reads a test file from the folder that FIXTURES_TESTE names at build time. A missing file ends
// the whole run through qFatal, so no test is ever compared against empty bytes.
QByteArray fixture(const QString& name) {
    QFile f(QStringLiteral(FIXTURES_TESTE "/") + name);
    if (!f.open(QIODevice::ReadOnly)) qFatal("fixture %s missing", qPrintable(name));
    return f.readAll();
}

// A small CF-e in UTF-8 laid out on two lines: the declaration, then the root. readingAResponse
// expects exactly these bytes back after they travel as Base64 in a response.
// documentLinesAndLineEnds splits it into its two lines.
const QByteArray kCfe =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<CFe><infCFe Id=\"CFe1\">"
    "<emit><xNome>Padaria S\xC3\xA3o Jo\xC3\xA3o</xNome></emit></infCFe></CFe>\n";

}  // namespace

class TestDocumentosVenda : public QObject {
    Q_OBJECT
private slots:
    // The CNPJ is given with blanks on both sides, and the sale built from it must still equal the
    // fixture byte for byte.
    void activationTestSale() {
        QCOMPARE(vendaTesteAtivacao(QStringLiteral(" 11222333000181 ")),
                 fixture(QStringLiteral("venda_ativacao.xml")));
    }

    // The four values carry blanks and the XML special characters &, <, > and quotes. The sale
    // must equal the fixture and also be accepted by FormatXMLString after ansi::toUnicode, so a
    // value left unescaped would fail the second check.
    void productionTestSaleEscapesEveryValue() {
        const QByteArray sale =
            vendaTesteProducao({QStringLiteral("11222333000181"), QStringLiteral(" 123456789012"),
                                QStringLiteral("16716114000172 "), QStringLiteral("SIG&<assinatura>\"x\"")});
        QCOMPARE(sale, fixture(QStringLiteral("venda_producao.xml")));
        QVERIFY(FormatXMLString(ansi::toUnicode(sale)).has_value());
    }

    // kCnpjDestinatarioTeste is the recipient placed in the production test sale. isCNPJ checks
    // its length and both check digits, as test_input_helpers shows.
    void recipientOfTheProductionTestIsAValidCnpj() {
        QVERIFY(isCNPJ(QLatin1String(kCnpjDestinatarioTeste)));
    }

    // Three CF-e of one sale that differ in the customer block. All three carry the same access
    // key, which the slot below checks.
    void cancellationFromACfe_data() {
        QTest::addColumn<QString>("cfe");
        QTest::addColumn<QString>("expected");
        QTest::newRow("customer with CNPJ") << "cfe_cnpj.xml"
                                            << "canc_cnpj.xml";
        QTest::newRow("customer with CPF") << "cfe_cpf.xml"
                                           << "canc_cpf.xml";
        QTest::newRow("no customer") << "cfe_sem_cliente.xml"
                                     << "canc_sem_cliente.xml";
    }
    void cancellationFromACfe() {
        QFETCH(QString, cfe);
        QFETCH(QString, expected);
        // cancelamentoDoCFe takes the raw bytes of a sold CF-e and returns the key to cancel
        // (chave) and the request (dados).
        const Cancelamento c = cancelamentoDoCFe(fixture(cfe));
        // The key is the infCFe Id kept with its "CFe" prefix, as the deeply nested case also
        // shows with "CFe123".
        QCOMPARE(c.chave, QStringLiteral("CFe35261211222333000181599000040190000011234565"));
        QCOMPARE(c.dados, fixture(expected));
    }

    // Inputs that are not a usable CF-e: nothing, a document cut off before its closing tags, and
    // a well-formed document whose root is not CFe even though it holds an infCFe with an Id.
    void cancellationFromWhatIsNoCfe_data() {
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("not well-formed") << QByteArray("<CFe><infCFe Id=\"CFe1\"><ide><CNPJ>1</CNPJ></ide>");
        QTest::newRow("another document") << QByteArray("<NFe><infCFe Id=\"CFe1\"/></NFe>");
    }
    void cancellationFromWhatIsNoCfe() {
        QFETCH(QByteArray, content);
        // In every case a request is still built, the key comes back empty and each field that
        // would come from the CF-e stays empty.
        const Cancelamento c = cancelamentoDoCFe(content);
        QCOMPARE(c.chave, QString());
        QVERIFY(c.dados.contains(
            "<infCFe chCanc=\"\"><ide><CNPJ></CNPJ><signAC></signAC><numeroCaixa></numeroCaixa>"
            "</ide><emit></emit><dest></dest>"));
    }

    // Read in one pass without recursion: nesting far deeper than any CF-e (here deeper than a
    // recursive reader's stack allows) neither stops the reading nor changes the values.
    void cancellationFromADeeplyNestedCfe() {
        // Wraps inside in depth pairs of <x>…</x>. With depth 200000, the signature text alone
        // sits under 200000 elements.
        auto nest = [](int depth, const QByteArray& inside) {
            return QByteArray("<x>").repeated(depth) + inside + QByteArray("</x>").repeated(depth);
        };
        // The CF-e lies 1000 levels deep and its signature text 200000 levels below signAC.
        // numeroCaixa holds 1000 empty nested pairs before its text. The expected request shows
        // that each field's text is taken ("SIG", "099") and the wrapping elements are dropped.
        const QByteArray cfe =
            "<?xml version=\"1.0\"?>" +
            nest(1000, "<CFe><infCFe Id=\"CFe123\"><ide><CNPJ>16716114000172</CNPJ><signAC>" +
                           nest(200000, "SIG") + "</signAC><numeroCaixa>" + nest(1000, "") +
                           "099</numeroCaixa></ide><dest><CPF>11144477735</CPF></dest></infCFe></CFe>");
        const Cancelamento c = cancelamentoDoCFe(cfe);
        // "CFe123" is far shorter than a real key. The Id's place in the document is what counts,
        // not its length.
        QCOMPARE(c.chave, QStringLiteral("CFe123"));
        QVERIFY(
            c.dados.contains("<infCFe chCanc=\"CFe123\"><ide><CNPJ>16716114000172</CNPJ><signAC>SIG</signAC>"
                             "<numeroCaixa>099</numeroCaixa></ide><emit></emit><dest><CPF>11144477735</CPF>"
                             "</dest>"));
    }

    // Each row gives the layout ("venda" or "teste") and the raw pipe-separated response. It also
    // gives what the chosen reader must return: the key, the four-digit code as aviso, the
    // message, and whether a document was decoded.
    void readingAResponse_data() {
        QTest::addColumn<QString>("layout");
        QTest::addColumn<QByteArray>("response");
        QTest::addColumn<QString>("chave");
        QTest::addColumn<QString>("aviso");
        QTest::addColumn<QString>("mensagem");
        QTest::addColumn<bool>("documento");
        // The document field of a response is the CF-e bytes in Base64. The readers must decode it
        // back to kCfe exactly.
        const QByteArray b64 = kCfe.toBase64();
        const QByteArray key = "CFe35261211222333000181599000040190000011234565";
        const QString k = QString::fromLatin1(key);
        // Fields by position in the venda layout: 1 is the result code, 2 the four-digit code read
        // as aviso, 3 the message, 6 the Base64 document and 8 the key. Positions 4 and 5 are
        // empty here.
        QTest::newRow("sale with customer") << "venda"
                                            << "012345|06000|0000|Emitido com sucesso|||" + b64 +
                                                   "|20261213024500|" + key + "|2.00|11144477735|QR"
                                            << k << "0000"
                                            << "Emitido com sucesso" << true;
        // The third-last field is the total here, and the customer's field is empty.
        QTest::newRow("sale without customer")
            << "venda"
            << "012345|06000|0000|Emitido com sucesso|||" + b64 + "|20261213024500|" + key + "|2.00||QR" << k
            << "0000"
            << "Emitido com sucesso" << true;
        // Filling positions 4 and 5 (101|Aviso) and leaving the last field empty shifts nothing.
        // The code 0001 is still the aviso and the document is still decoded.
        QTest::newRow("sale with a SEFAZ notice and an alert")
            << "venda"
            << "012345|06000|0001|Emitido com alerta|101|Aviso|" + b64 + "|20261213024500|" + key + "|2.00||"
            << k << "0001"
            << "Emitido com alerta" << true;
        // A refused sale ends after the message, so there is no key and no document. The code 1999
        // and the message come back, its UTF-8 accents surviving ansi::toUnicode.
        QTest::newRow("sale refused")
            << "venda" << QByteArray("012345|06010|1999|Erro de valida\xC3\xA7\xC3\xA3o||") << QString()
            << "1999"
            << "Erro de validação" << false;
        // Without a four-digit code, position 2 holds the message. It must not be taken for the
        // code, so aviso stays empty.
        QTest::newRow("refused without CCCC")
            << "venda" << QByteArray("012345|06001|Codigo de ativacao invalido||") << QString() << QString()
            << "Codigo de ativacao invalido" << false;
        // A success whose response stops before the document field: aviso and message are read,
        // but there is no key and no document.
        QTest::newRow("success cut short")
            << "venda" << QByteArray("012345|06000|0000|Emitido com sucesso|||") << QString() << "0000"
            << "Emitido com sucesso" << false;
        // The key is still read when position 6 is not Base64, so a bad document does not hide the
        // key.
        QTest::newRow("document not Base64")
            << "venda"
            << "012345|06000|0000|ok|||***|20261213024500|" + key + "|2.00||" << k << "0000"
            << "ok" << false;
        // A cancellation response (result 07000) has the same layout and goes through leituraVenda
        // too.
        QTest::newRow("cancellation")
            << "venda"
            << "012346|07000|0000|Cupom cancelado com sucesso|||" + b64 + "|20261213024600|" + key + "|2.00||"
            << k << "0000"
            << "Cupom cancelado com sucesso" << true;
        // A text without any pipe gives nothing, not even the text itself as a message.
        QTest::newRow("no result code") << "venda" << QByteArray("Arquivo nao encontrado") << QString()
                                        << QString() << QString() << false;
        // The teste layout has no four-digit code. The message is at position 2, the document at 5
        // and the key last, at 8.
        QTest::newRow("end-to-end test")
            << "teste"
            << "012347|09000|Emitido com sucesso|||" + b64 + "|20261213024700|000012|" + key << k << QString()
            << "Emitido com sucesso" << true;
        QTest::newRow("end-to-end test refused")
            << "teste" << QByteArray("012347|09001|Codigo de ativacao invalido||") << QString() << QString()
            << "Codigo de ativacao invalido" << false;
    }
    void readingAResponse() {
        QFETCH(QString, layout);
        QFETCH(QByteArray, response);
        QFETCH(QString, chave);
        QFETCH(QString, aviso);
        QFETCH(QString, mensagem);
        QFETCH(bool, documento);
        // The bytes are turned into text with ansi::toUnicode before Resposta splits them. The
        // layout column picks the reader.
        const Resposta r(ansi::toUnicode(response));
        const DocumentoNaResposta l =
            layout == QLatin1String("teste") ? leituraTesteFimAFim(r) : leituraVenda(r);
        QCOMPARE(l.chave, chave);
        QCOMPARE(l.aviso, aviso);
        QCOMPARE(l.mensagem, mensagem);
        // Presence is compared first. Then the bytes are compared against kCfe, so decoding must
        // give back the final line feed as well.
        QCOMPARE(l.documento.has_value(), documento);
        if (documento) QCOMPARE(*l.documento, kCfe);
    }

    // Only a well-formed XML document counts as the answer's document; anything else in the field
    // is marked as not decoded, never passed on as a document.
    void documentMustBeXml_data() {
        // The field is put at position 6 of an otherwise complete sale response. documento says
        // whether it was accepted, and naoDecodificado says whether something was there but
        // rejected.
        QTest::addColumn<QByteArray>("field");
        QTest::addColumn<bool>("documento");
        QTest::addColumn<bool>("naoDecodificado");
        QTest::newRow("a CF-e") << kCfe.toBase64() << true << false;
        // These bytes are not valid UTF-8 but are well-formed XML, and they still count as a
        // document.
        QTest::newRow("a CF-e in Windows-1252")
            << QByteArray("<CFe><xNome>S\xE3o</xNome></CFe>").toBase64() << true << false;
        // Ten arbitrary non-text bytes, valid Base64 once encoded, must be rejected as not XML.
        QTest::newRow("binary") << QByteArray("\x1F\x8B\x08\x00\x00\x00\x00\x00\xFF\x03", 10).toBase64()
                                << false << true;
        QTest::newRow("text") << QByteArray("Emitido com sucesso").toBase64() << false << true;
        QTest::newRow("cut short") << QByteArray("<CFe><infCFe>").toBase64() << false << true;
        QTest::newRow("not Base64") << QByteArray("<CFe/>") << false << true;
        // An empty field is neither a document nor a failure to decode.
        QTest::newRow("empty") << QByteArray() << false << false;
    }
    void documentMustBeXml() {
        QFETCH(QByteArray, field);
        // The key "CFe1" only fills its position; this slot checks the document alone.
        const Resposta r(ansi::toUnicode("012345|06000|0000|ok|||" + field + "|20261213024500|CFe1|2.00||"));
        const DocumentoNaResposta l = leituraVenda(r);
        QTEST(l.documento.has_value(), "documento");
        QTEST(l.naoDecodificado, "naoDecodificado");
    }

    // mensagemSucessoVenda gives the result code, then the four-digit code in brackets, then the
    // message. mensagemRecusa starts with the four-digit code, or with the result code when there
    // is none, as the 06001 row shows.
    void messagesOfASale() {
        const auto venda = [](const char* response) {
            return leituraVenda(Resposta(QString::fromLatin1(response)));
        };
        QCOMPARE(mensagemSucessoVenda(venda("1|06000|0000|Emitido|||")),
                 QStringLiteral("06000: [0000] Emitido"));
        QCOMPARE(mensagemRecusa(venda("1|06010|1999|Erro de validacao||")),
                 QStringLiteral("1999: Erro de validacao"));
        QCOMPARE(mensagemRecusa(venda("1|06001|Codigo invalido||")),
                 QStringLiteral("06001: Codigo invalido"));
    }

    void documentLinesAndLineEnds() {
        // kCfe has one line feed inside and one at the end. It gives two lines, so the final line
        // feed adds no empty entry.
        const QStringList lines = linhasDoDocumento(kCfe);
        QCOMPARE(lines.size(), 2);
        QVERIFY(lines[1].contains(QStringLiteral("Padaria São João")));
        // Windows-1252 bytes stay what they are.
        QCOMPARE(linhasDoDocumento("S\xE3o"), QStringList{QStringLiteral("São")});
        // LF, CR LF and a lone CR all become CR LF, and the last line ("d") also ends with one.
        QCOMPARE(comLinhasCrLf("a\nb\r\nc\rd"), QByteArray("a\r\nb\r\nc\r\nd\r\n"));
        // Empty lines are kept: two line feeds in a row become two CR LF.
        QCOMPARE(comLinhasCrLf("a\n\nb\n"), QByteArray("a\r\n\r\nb\r\n"));
        // Empty input stays empty; no line end is added.
        QCOMPARE(comLinhasCrLf(""), QByteArray());
    }
};

// QTEST_GUILESS_MAIN starts only a core application, so these tests run with no display.
QTEST_GUILESS_MAIN(TestDocumentosVenda)
#include "test_documentos_venda.moc"
