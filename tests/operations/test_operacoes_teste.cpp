// The operations of the tests page without a window: the end-to-end tests, the sale, the
// cancellation, the session query and the sending of a folder, each against recorded answers.
#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include "core/ansi_codec.h"
#include "core/conteudo_resposta.h"
#include "device/mfe_function.h"
#include "operations/cancelamento.h"
#include "operations/consulta_sessao.h"
#include "operations/envio_pasta.h"
#include "operations/envio_venda.h"
#include "operations/teste_fim_a_fim.h"
#include "support/file_bytes.h"
#include "support/sent_request.h"

namespace {

// The failure text handed to every reader; rows that expect it list it before the code and message
// of a busy answer.
const QString kFalha = QStringLiteral("Falha na comunicação.");
// The separator line, 54 dashes, that the listings put around each block.
const QString kSep = QString(54, QLatin1Char('-'));
// The CF-e key used both in the Id attribute of kCfe and as a field of the built answers; tests
// compare it verbatim.
const QByteArray kKey = "CFe35261211222333000181599000040190000011234565";
// A signed CF-e as the device returns it: UTF-8, LF line ends, accented letters.
const QByteArray kCfe = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<CFe><infCFe Id=\"" + kKey +
                        "\"><emit><xNome>Padaria S\xC3\xA3o Jo\xC3\xA3o</xNome></emit>\n</infCFe></CFe>\n";
// The lines expected from kCfe once decoded: the three lines split at LF, the trailing empty line
// dropped, and the UTF-8 accented letters read correctly.
const QStringList kLinhasCfe{QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"),
                             QStringLiteral("<CFe><infCFe Id=\"") + QString::fromLatin1(kKey) +
                                 QStringLiteral("\"><emit><xNome>Padaria São João</xNome></emit>"),
                             QStringLiteral("</infCFe></CFe>")};
// Base64 that decodes, but to bytes that are no document; and a field that is not Base64 at all.
const QByteArray kBinario = QByteArray("\x01\x02\xff\xfe", 4).toBase64();
// Characters outside the Base64 alphabet, so decoding this field must fail.
const QByteArray kNaoBase64 = "%%%%";

// Builds a sale answer with session 123456, the given code (06000 by default), notice 0000 and the
// message, two empty fields, then the document as the seventh field, followed by timestamp, key
// and further fields.
QByteArray venda(const QByteArray& documento, const char* codigo = "06000") {
    return "123456|" + QByteArray(codigo) + "|0000|Emitido com sucesso|||" + documento + "|20261213024500|" +
           kKey + "|2.00|11144477735|QRSIG";
}
// Builds an end-to-end test answer with code 09000; the document is the sixth field here, one
// position earlier than in a sale.
QByteArray testeFimAFim(const QByteArray& documento) {
    return "123456|09000|Emitido com sucesso|||" + documento + "|20261213024700|000012|" + kKey;
}
// Builds a cancellation answer with code 07000; the document is the seventh field, as in a sale.
QByteArray cancelado(const QByteArray& documento) {
    return "123456|07000|0000|Cupom cancelado com sucesso|||" + documento + "|20261213|" + kKey +
           "|2.00|11144477735|QRSIG";
}

// Decodes the bytes with ansi::toUnicode and attaches a session number, 654321 by default, which
// differs from the 123456 in the built answers; the listings expect "Sessão: 123456", so they take
// the session from the answer, not from the Resposta.
Resposta resposta(const QByteArray& retorno, const QString& numSessao = QStringLiteral("654321")) {
    return Resposta(ansi::toUnicode(retorno), numSessao);
}

// Reads a file from the FIXTURES_TESTE folder; an empty result is taken as a missing file and
// stops the run.
QByteArray fixture(const char* nome) {
    const QByteArray bytes = readAll(QStringLiteral(FIXTURES_TESTE "/") + QLatin1String(nome));
    if (bytes.isEmpty()) qFatal("fixture %s missing", nome);
    return bytes;
}

// The parts of a CF-e outcome a table row names.
struct Cfe {
    // The rows build Cfe positionally, as in Cfe{{ok}, false, false, kCfe, true}, so reordering
    // these fields would silently reassign values between the two neighbouring bools.
    QStringList mensagens;
    bool apaga = false;
    bool naoDecodificado = false;
    std::optional<QByteArray> cfe{};  // initialised here: the rows leave it out (-Wmissing-field-initializers)
    bool navegador = false;
};

// Compares every field of a CF-e outcome with the row, each on its own check so a failure names
// the field.
void confere(const DesfechoCFe& r, const Cfe& esperado) {
    QCOMPARE(r.mensagens, esperado.mensagens);
    QCOMPARE(r.apagaCFe, esperado.apaga);
    QCOMPARE(r.naoDecodificado, esperado.naoDecodificado);
    QCOMPARE(r.cfe, esperado.cfe);
    QCOMPARE(r.habilitaNavegador, esperado.navegador);
}

}  // namespace

// Needed so that Cfe can be a column of the QTest data tables.
Q_DECLARE_METATYPE(Cfe)

class TestOperacoesTeste : public QObject {
    Q_OBJECT
private slots:
    // ---- end-to-end tests ----

    void testeValida_data() {
        // In activation only the CNPJ is checked, check digits included; in production all four
        // values must be non-blank, checked in the order CNPJ, IE, software house, signature, and
        // the first blank one is reported, without verifying check digits.
        QTest::addColumn<bool>("producao");
        QTest::addColumn<QStringList>("dados");  // CNPJ, IE, software house, signature
        QTest::addColumn<QString>("mensagem");   // empty: accepted
        const QString cnpj = QStringLiteral("CNPJ do Contribuinte inválido.");
        QTest::newRow("activation: empty CNPJ") << false << QStringList{"  ", "", "", ""} << cnpj;
        QTest::newRow("activation: wrong check digits")
            << false << QStringList{"11222333000180", "", "", ""} << cnpj;
        QTest::newRow("activation: valid CNPJ, rest empty")
            << false << QStringList{" 11222333000181 ", "", "", ""} << QString();
        QTest::newRow("production: everything empty") << true << QStringList{"", "", "", ""} << cnpj;
        QTest::newRow("production: check digits not verified")
            << true << QStringList{"11222333000180", "1", "2", "x"} << QString();
        QTest::newRow("production: IE before the rest")
            << true << QStringList{"1", " ", "", ""} << QStringLiteral("IE do Contribuinte inválido.");
        QTest::newRow("production: software house before the signature")
            << true << QStringList{"1", "2", "", ""} << QStringLiteral("CNPJ da Software House inválido.");
        QTest::newRow("production: blank signature")
            << true << QStringList{"1", "2", "3", "   "}
            << QStringLiteral("Assinatura não pode estar em branco.");
    }
    void testeValida() {
        QFETCH(bool, producao);
        QFETCH(QStringList, dados);
        QFETCH(QString, mensagem);
        // The activation code is fixed at eight digits so that only the data columns decide the
        // outcome.
        const auto recusa = teste_fim_a_fim::valida(
            {QStringLiteral("12345678"), producao, dados[0], dados[1], dados[2], dados[3]});
        QCOMPARE(recusa ? recusa->mensagem : QString(), mensagem);
        // Every refusal keeps the field content: esvazia must be false.
        if (recusa) QVERIFY(!recusa->esvazia);
    }

    void testeCodigoCurto() {
        // validaCodigo returns a refusal for a code that is seven digits after trimming, and
        // nothing for eight digits.
        QVERIFY(teste_fim_a_fim::validaCodigo(QStringLiteral(" 1234567 ")));
        QVERIFY(!teste_fim_a_fim::validaCodigo(QStringLiteral("12345678")));
    }

    // The production sale carries the trimmed values in their places, escaped for XML.
    void testePedidoProducao() {
        // sentToDevice gives the call as recorded; the code is passed on untrimmed, while the data
        // must equal the fixture byte for byte, the signature carrying &, <, > and quotes so that
        // the escaping is exercised.
        const RecordingDevice::Call p = sentToDevice(
            teste_fim_a_fim::pedido({QStringLiteral(" 12345678"), true, QStringLiteral(" 11222333000181 "),
                                     QStringLiteral("123456789012 "), QStringLiteral(" 16716114000172"),
                                     QStringLiteral("SIG&<assinatura>\"x\"")}));
        QCOMPARE(p.function, MfeFunction::TesteFimAFim);
        QCOMPARE(p.text(0), QStringLiteral(" 12345678"));
        QCOMPARE(p.bytes(1), fixture("venda_producao.xml"));
    }

    void testeLe_data() {
        QTest::addColumn<QByteArray>("retorno");
        QTest::addColumn<Cfe>("esperado");
        QTest::addColumn<bool>("sefaz");
        // -1 stands for an absent listing; otherwise the number of lines expected.
        QTest::addColumn<int>("linhas");  // -1: the memo is left alone
        const QString ok = QStringLiteral("09000: Emitido com sucesso");
        // A signed answer gives the coded message, the decoded CF-e, the browser enabled, the
        // SEFAZ notice shown, and three lines: separator, document, separator.
        QTest::newRow("signed") << testeFimAFim(kCfe.toBase64()) << Cfe{{ok}, false, false, kCfe, true}
                                << true << 3;
        QTest::newRow("refused") << QByteArray("1|09001|Codigo de ativacao invalido||")
                                 << Cfe{{QStringLiteral("09001: Codigo de ativacao invalido")}, true} << true
                                 << -1;
        QTest::newRow("busy") << QByteArray("1|09098|SAT em processamento||")
                              << Cfe{{kFalha, QStringLiteral("09098: SAT em processamento")}, true} << true
                              << -1;
        // An answer cut before its message shows no SEFAZ notice: a refusal still asks to delete
        // CFe.xml but has no message, and a success yields nothing at all.
        QTest::newRow("refusal cut before its message")
            << QByteArray("1|09001") << Cfe{{}, true} << false << -1;
        QTest::newRow("success cut before its message") << QByteArray("1|09000") << Cfe{} << false << -1;
        QTest::newRow("success without the document")
            << QByteArray("1|09000|Emitido||") << Cfe{{"09000: Emitido"}} << true << -1;
        // Both a document that decodes to non-text bytes and one that is not Base64 set
        // naoDecodificado and keep the success message, but give no CF-e and no listing.
        QTest::newRow("binary content") << testeFimAFim(kBinario) << Cfe{{ok}, false, true} << true << -1;
        QTest::newRow("not Base64") << testeFimAFim(kNaoBase64) << Cfe{{ok}, false, true} << true << -1;
        // Plain text with no fields gives an empty outcome and no SEFAZ notice.
        QTest::newRow("text of the exchange")
            << QByteArray("Arquivo de resposta não encontrado") << Cfe{} << false << -1;
    }
    void testeLe() {
        QFETCH(QByteArray, retorno);
        QFETCH(Cfe, esperado);
        QFETCH(bool, sefaz);
        QFETCH(int, linhas);
        const DesfechoCFe r = teste_fim_a_fim::le(resposta(retorno), kFalha);
        confere(r, esperado);
        QCOMPARE(r.MostraMSefaz, sefaz);
        // Compares the listing length with the row, or -1 when there is no listing.
        QCOMPARE(r.linhas ? int(r.linhas->size()) : -1, linhas);
        if (!r.linhas) return;
        // The document indented between separators.
        QCOMPARE(r.linhas->first(), kSep);
        QCOMPARE(r.linhas->last(), kSep);
        // The document line shows the XML reindented with two spaces before infCFe, and the
        // accented name decoded correctly.
        QVERIFY(r.linhas->at(1).contains(QStringLiteral("\n  <infCFe")));
        QVERIFY(r.linhas->at(1).contains(QStringLiteral("Padaria São João")));
    }

    // ---- the sale ----

    void vendaLe_data() {
        QTest::addColumn<QByteArray>("retorno");
        QTest::addColumn<Cfe>("esperado");
        // A sale's success message puts the notice in brackets after the code, while the refusal
        // row shows the notice 1999 in place of the code.
        const QString ok = QStringLiteral("06000: [0000] Emitido com sucesso");
        QTest::newRow("sold") << venda(kCfe.toBase64()) << Cfe{{ok}, false, false, kCfe, true};
        QTest::newRow("refused with its notice")
            << QByteArray("1|06010|1999|Erro de validacao do conteudo|||")
            << Cfe{{QStringLiteral("1999: Erro de validacao do conteudo")}, true};
        QTest::newRow("busy") << QByteArray("1|06098|SAT em processamento||")
                              << Cfe{{kFalha, QStringLiteral("06098: SAT em processamento")}, true};
        // A refusal cut right after its code still asks to delete CFe.xml, but has no message.
        QTest::newRow("refusal cut after its code") << QByteArray("1|06001") << Cfe{{}, true};
        QTest::newRow("binary content") << venda(kBinario) << Cfe{{ok}, false, true};
        QTest::newRow("not Base64") << venda(kNaoBase64) << Cfe{{ok}, false, true};
        QTest::newRow("success without the document")
            << QByteArray("1|06000|0000|Emitido") << Cfe{{QStringLiteral("06000: [0000] Emitido")}};
        QTest::newRow("text of the library") << QByteArray("Erro ao carregar") << Cfe{};
    }
    void vendaLe() {
        QFETCH(QByteArray, retorno);
        QFETCH(Cfe, esperado);
        const DesfechoCFe r = envio_venda::le(resposta(retorno), kFalha);
        confere(r, esperado);
        // The sale reader never shows the SEFAZ notice.
        QVERIFY(!r.MostraMSefaz);
        // The memo starts with the response re-read as UTF-8, whatever it says.
        QCOMPARE(r.linhas->mid(0, 2), (QStringList{kSep, ansi::reReadAsUtf8(ansi::toUnicode(retorno))}));
        if (!esperado.cfe) return;
        // After a sale, the listing goes on with the session from the answer's first field, the
        // key, the Base64 text and the decoded lines, each block closed by a separator.
        const QStringList esperadas =
            QStringList{kSep, QStringLiteral("Sessão: 123456"),     QStringLiteral("Chave: ") + kKey,
                        kSep, QString::fromLatin1(kCfe.toBase64()), kSep} +
            kLinhasCfe + QStringList{kSep};
        QCOMPARE(r.linhas->mid(2), esperadas);
    }

    void vendaPedido() {
        // An empty activation code is sent as empty text and the XML bytes unchanged.
        const RecordingDevice::Call p = sentToDevice(envio_venda::pedido({QStringLiteral(""), "<CFe/>"}));
        QCOMPARE(p.function, MfeFunction::EnviarDadosVenda);
        QCOMPARE(p.text(0), QString());
        QCOMPARE(p.bytes(1), QByteArray("<CFe/>"));
    }

    // ---- the cancellation ----

    void cancelamentoPedido_data() {
        // The cancellation request is built from the code and the bytes of a CF-e: the key as the
        // second value and the cancellation XML as the third, compared with a fixture.
        QTest::addColumn<QByteArray>("cfe");
        QTest::addColumn<QString>("chave");
        QTest::addColumn<QByteArray>("dados");
        QTest::newRow("customer with CNPJ")
            << fixture("cfe_cnpj.xml") << QString::fromLatin1(kKey) << fixture("canc_cnpj.xml");
        // With no CF-e bytes the request is still built: an empty key and an XML skeleton whose
        // elements are all empty.
        QTest::newRow("file not read: empty values")
            << QByteArray() << QString()
            << QByteArray(
                   "<?xml version=\"1.0\" encoding=\"UTF-8\"?><CFeCanc><infCFe chCanc=\"\"><ide><CNPJ></CNPJ>"
                   "<signAC></signAC><numeroCaixa></numeroCaixa></ide><emit></emit><dest></dest><total>"
                   "</total><infAdic></infAdic></infCFe></CFeCanc>");
    }
    void cancelamentoPedido() {
        QFETCH(QByteArray, cfe);
        QFETCH(QString, chave);
        QFETCH(QByteArray, dados);
        const RecordingDevice::Call p = sentToDevice(cancelamento::pedido({QStringLiteral("12345678"), cfe}));
        QCOMPARE(p.function, MfeFunction::CancelarUltimaVenda);
        QCOMPARE(p.text(0), QStringLiteral("12345678"));
        QCOMPARE(p.text(1), chave);
        QCOMPARE(p.bytes(2), dados);
    }

    void cancelamentoLe_data() {
        QTest::addColumn<QByteArray>("retorno");
        QTest::addColumn<Cfe>("esperado");
        // Unlike the sale, the cancellation success message has no code prefix.
        const QString ok = QStringLiteral("Cupom cancelado com sucesso");
        QTest::newRow("cancelled") << cancelado(kCfe.toBase64()) << Cfe{{ok}, false, false, kCfe, true};
        QTest::newRow("refused") << QByteArray("1|07007|1412|CFe-e ja cancelado||")
                                 << Cfe{{QStringLiteral("1412: CFe-e ja cancelado")}, true};
        QTest::newRow("busy") << QByteArray("1|07098|SAT em processamento||")
                              << Cfe{{kFalha, QStringLiteral("07098: SAT em processamento")}, true};
        QTest::newRow("binary content") << cancelado(kBinario) << Cfe{{ok}, false, true};
        // An answer cut after its code gives one empty message, not an empty list.
        QTest::newRow("cut after the code") << QByteArray("1|07000") << Cfe{{QString()}};
    }
    void cancelamentoLe() {
        QFETCH(QByteArray, retorno);
        QFETCH(Cfe, esperado);
        const DesfechoCFe r = cancelamento::le(resposta(retorno), kFalha);
        confere(r, esperado);
        // The response as received, not re-read.
        QCOMPARE(r.linhas->mid(0, 3), (QStringList{kSep, ansi::toUnicode(retorno), kSep}));
        if (!esperado.cfe) return;
        const QStringList esperadas =
            QStringList{QString::fromLatin1(kCfe.toBase64()), kSep} + kLinhasCfe + QStringList{kSep};
        QCOMPARE(r.linhas->mid(3), esperadas);
    }

    // ---- the session query ----

    void sessaoValida() {
        // A blank session is refused on the Sessao field without clearing it; "12" passes, and
        // valida then checks the code, refusing seven digits on the Codigo field.
        const auto vazia = consulta_sessao::validaSessao(QStringLiteral("  "));
        QVERIFY(vazia);
        QCOMPARE(vazia->mensagem,
                 QStringLiteral("Informe no campo \"Sessão:\" o número da sessão a consultar."));
        QCOMPARE(vazia->campo, consulta_sessao::Campo::Sessao);
        QVERIFY(!vazia->esvazia);
        QVERIFY(!consulta_sessao::validaSessao(QStringLiteral("12")));
        QCOMPARE(consulta_sessao::valida({QStringLiteral("12"), QStringLiteral("1234567")})->campo,
                 consulta_sessao::Campo::Codigo);
        const RecordingDevice::Call p =
            sentToDevice(consulta_sessao::pedido({QStringLiteral("42"), QStringLiteral("12345678")}));
        QCOMPARE(p.function, MfeFunction::ConsultarNumeroSessao);
        // The session number is sent as an integer in the second position.
        QCOMPARE(p.integer(1), 42);
    }

    void sessaoLe_data() {
        QTest::addColumn<QByteArray>("retorno");
        QTest::addColumn<QStringList>("mensagens");
        QTest::addColumn<bool>("armazenada");
        // An empty value stands for CFe.xml left untouched, since the test compares through
        // value_or.
        QTest::addColumn<QByteArray>("cfe");  // empty: CFe.xml untouched
        QTest::addColumn<bool>("documento");
        QTest::newRow("a sale") << venda(kCfe.toBase64()) << QStringList{} << true << kCfe << true;
        // The query is made for session "0654321"; an answer whose first field is 654321 matches
        // it once the leading zero is dropped, so it is read as the query's own status, with its
        // message and nothing stored.
        QTest::newRow("not found, said by this query (zeros dropped)")
            << QByteArray("654321|11003|Sessao nao existe||") << QStringList{"Sessao nao existe"} << false
            << QByteArray() << false;
        QTest::newRow("the exchange's wait ran out")
            << QByteArray("654321|06098|Tempo esgotado||") << QStringList{"Tempo esgotado"} << false
            << QByteArray() << false;
        // An answer under another session number is taken as the stored answer; when it is no sale
        // its fields, joined with CRLF, are what goes to CFe.xml, and no document is found.
        QTest::newRow("a stored answer that is no sale")
            << QByteArray("111111|08000|MFE em operacao||") << QStringList{} << true
            << QByteArray("111111\r\n08000\r\nMFE em operacao\r\n\r\n") << false;
        // A stored busy answer adds the failure text but is still stored and written with CRLF.
        QTest::newRow("a stored busy answer") << QByteArray("111111|06098|ocupado") << QStringList{kFalha}
                                              << true << QByteArray("111111\r\n06098\r\nocupado") << false;
        // A stored sale whose document does not decode is kept but yields neither CF-e bytes nor a
        // sale document.
        QTest::newRow("a sale whose document is binary")
            << venda(kBinario) << QStringList{} << true << QByteArray() << false;
    }
    void sessaoLe() {
        QFETCH(QByteArray, retorno);
        QFETCH(QStringList, mensagens);
        QFETCH(bool, armazenada);
        QFETCH(QByteArray, cfe);
        QFETCH(bool, documento);
        const consulta_sessao::Desfecho r =
            consulta_sessao::le(resposta(retorno, QStringLiteral("0654321")), kFalha);
        QCOMPARE(r.mensagens, mensagens);
        QCOMPARE(r.respostaArmazenada.has_value(), armazenada);
        QCOMPARE(r.cfe.value_or(QByteArray()), cfe);
        QCOMPARE(r.venda.has_value(), documento);
        QVERIFY(!r.habilitaNavegador);
        // naoDecodificado is expected only for the sale with the binary document.
        QCOMPARE(r.naoDecodificado, retorno == venda(kBinario));
        if (!armazenada) {
            QVERIFY(!r.linhas);
            return;
        }
        QCOMPARE(*r.respostaArmazenada, ansi::toUnicode(retorno));
        // When stored, the listing starts with a separator and the answer as received.
        QCOMPARE(r.linhas->mid(0, 2), (QStringList{kSep, ansi::toUnicode(retorno)}));
        if (documento) {
            QCOMPARE(r.venda->documento, kCfe);
            // For a sale the listing adds session, key and the decoded lines, but not the Base64
            // text that the sale reader lists.
            const QStringList esperadas =
                QStringList{kSep, QStringLiteral("Sessão: 123456"), QStringLiteral("Chave: ") + kKey, kSep} +
                kLinhasCfe + QStringList{kSep};
            QCOMPARE(r.linhas->mid(2), esperadas);
        }
    }

    // ---- a folder of sales ----

    void pastaValida() {
        // valida refuses, in turn, a blank name, a missing folder and a folder with no .xml file;
        // arquivos returns only the .xml names, sorted.
        QTemporaryDir dir;
        QCOMPARE(envio_pasta::valida(QStringLiteral("  "))->mensagem,
                 QStringLiteral("Escolha o diretório com os XMLs a serem transmitidos."));
        const QString ausente = dir.filePath(QStringLiteral("ausente"));
        QCOMPARE(envio_pasta::valida(ausente)->mensagem,
                 QStringLiteral("Diretório: ") + ausente + QStringLiteral(" não foi encontrado!"));
        writeAll(dir.filePath(QStringLiteral("leia.txt")), "x");
        QCOMPARE(envio_pasta::valida(dir.path())->mensagem,
                 QStringLiteral("Nenhum arquivo .xml no diretório: ") + dir.path());
        writeAll(dir.filePath(QStringLiteral("b.xml")), "x");
        writeAll(dir.filePath(QStringLiteral("a.xml")), "x");
        QVERIFY(!envio_pasta::valida(dir.path()));
        QCOMPARE(envio_pasta::arquivos(dir.path()), (QStringList{"a.xml", "b.xml"}));
    }

    // Each answer counted as what it is; each file sent without its line breaks; the CF-e of a sale
    // handed over for CFe.xml.
    void pastaEnvia() {
        QTemporaryDir dir;
        const QStringList nomes{"1.xml", "2.xml", "3.xml", "4.xml", "5.xml"};
        // Each file has both a CRLF and an LF line break, so the sent bytes show that every break
        // is removed.
        for (const QString& n : nomes) writeAll(dir.filePath(n), "<CFe>\r\n" + n.toLatin1() + "\n</CFe>");
        // 4.xml is still in the name list but no longer on disk, so envia reaches it and must
        // report it missing.
        QFile::remove(dir.filePath(QStringLiteral("4.xml")));  // gone between the listing and its turn
        // One answer for each of the four files that are sent: a sale, a refusal, a busy answer
        // and text without fields; takeFirst fails if more calls are made.
        QList<QByteArray> respostas{venda(kCfe.toBase64()), "1|06010|1999|Erro de validacao||",
                                    "1|06098|ocupado||", "texto sem campos"};
        QList<QByteArray> enviados;
        QList<QByteArray> gravados;
        QStringList linhas;
        // Records the data value of each request and returns the next answer in order.
        const auto chamada = [&](const DeviceRequest& p) -> std::optional<Resposta> {
            enviados << sentToDevice(p).bytes(1);
            return resposta(respostas.takeFirst());
        };
        envio_pasta::Acompanhamento a;
        a.linha = [&](const QString& l) { linhas << l; };
        // Collects the bytes handed over for CFe.xml and reports them written, which sets
        // gravouCFe.
        a.gravaCFe = [&](const QByteArray& b) {
            gravados << b;
            return true;
        };
        const envio_pasta::Resumo r =
            envio_pasta::envia(QStringLiteral("12345678"), dir.path(), nomes, chamada, a);
        QCOMPARE(enviados, (QList<QByteArray>{"<CFe>1.xml</CFe>", "<CFe>2.xml</CFe>", "<CFe>3.xml</CFe>",
                                              "<CFe>5.xml</CFe>"}));
        QCOMPARE(gravados, QList<QByteArray>{kCfe});
        // The counts: the sale sent, the 06010 refused, and three failures (busy, the fieldless
        // text and the missing file); feitos counts all five names, the missing one included.
        QCOMPARE(r.enviados, 1);
        QCOMPARE(r.recusados, 1);
        QCOMPARE(r.falhas, 3);
        QCOMPARE(r.feitos, 5);
        QVERIFY(!r.interrompido);
        QVERIFY(r.gravouCFe);
        QVERIFY(linhas.contains(QStringLiteral("06000: [0000] Emitido com sucesso")));
        QVERIFY(linhas.contains(QStringLiteral("1999: Erro de validacao")));
        // Progress lines name the file with its position and the total.
        QVERIFY(linhas.contains(QStringLiteral("3.xml (3 de 5)")));
        QVERIFY(linhas.contains(QStringLiteral("Arquivo: ") + dir.filePath(QStringLiteral("4.xml")) +
                                QStringLiteral(" não foi encontrado!")));
        // The run ends with a separator and the summary text.
        QCOMPARE(linhas.mid(linhas.size() - 2),
                 (QStringList{kSep, QStringLiteral("Enviados: 1, recusados: 1, com falha: 3.")}));
    }

    // Stopping: asked for before a file, or no call made; the files after it are not sent.
    void pastaInterrompida_data() {
        // Two ways to stop: parar answers true at its second asking, before the second file, or
        // the second call returns no answer.
        QTest::addColumn<bool>("pararNoSegundo");
        QTest::newRow("Parar") << true;
        QTest::newRow("no call made") << false;
    }
    void pastaInterrompida() {
        QFETCH(bool, pararNoSegundo);
        QTemporaryDir dir;
        const QStringList nomes{"1.xml", "2.xml", "3.xml"};
        for (const QString& n : nomes) writeAll(dir.filePath(n), "<CFe/>");
        int chamadas = 0;
        const auto chamada = [&](const DeviceRequest&) -> std::optional<Resposta> {
            // Returning nullopt stands for a call that was not made.
            if (++chamadas == 2 && !pararNoSegundo) return std::nullopt;
            return resposta("1|06010|1999|Erro||");
        };
        int perguntas = 0;
        envio_pasta::Acompanhamento a;
        // parar is asked before each file, so with pararNoSegundo it stops before the second file.
        a.parar = [&] { return ++perguntas == 2 && pararNoSegundo; };
        const envio_pasta::Resumo r = envio_pasta::envia(QString(), dir.path(), nomes, chamada, a);
        // Stopping by parar makes one call; the failed call makes two, yet only the first file
        // counts as done.
        QCOMPARE(chamadas, pararNoSegundo ? 1 : 2);
        QVERIFY(r.interrompido);
        QCOMPARE(r.feitos, 1);
        // With a refused first file and a stop, the summary gives the counts and how many of the
        // three files were handled before stopping.
        QCOMPARE(r.texto(),
                 QStringLiteral("Enviados: 0, recusados: 1, com falha: 0 (envio interrompido após 1 de 3 "
                                "arquivos)"));
    }
};

QTEST_GUILESS_MAIN(TestOperacoesTeste)
#include "test_operacoes_teste.moc"
