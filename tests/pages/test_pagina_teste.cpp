// The tests page through the scripted prompter and a recording device.
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>

#include "code_prompt.h"
#include "core/ansi_codec.h"
#include "core/documentos_venda.h"
#include "core/memo_text.h"
#include "pages/envio_pasta.h"
#include "pages/ffimafim.h"
#include "pages/pagina_teste.h"
#include "shell/fvalida.h"
#include "shell/labelled_edit.h"
#include "shell/masked_edit.h"
#include "shell/radio_group.h"
#include "support/controls.h"
#include "support/special_files.h"
#include "support/window_fixture.h"

namespace {

// 54 dashes: the first and last memo lines around a listed answer.
const QString kSep = QString(54, QLatin1Char('-'));
// The key used in the CF-e's Id, at the end of the answers and as the cancellation's chCanc.
const QByteArray kKey = "CFe35261211222333000181599000040190000011234565";
// A signed CF-e as the device returns it: UTF-8, LF line ends, accented letters.
const QByteArray kCfe =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<CFe><infCFe Id=\"" + kKey +
    "\"><ide><CNPJ>16716114000172</CNPJ><signAC>SIG</signAC><numeroCaixa>099</numeroCaixa>"
    "</ide><emit><xNome>Padaria S\xC3\xA3o Jo\xC3\xA3o</xNome></emit>\n<dest/></infCFe></CFe>\n";
// The same document with CRLF line ends: what CFe.xml must hold after a successful operation.
const QByteArray kCfeCrLf =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<CFe><infCFe Id=\"" + kKey +
    "\"><ide><CNPJ>16716114000172</CNPJ><signAC>SIG</signAC><numeroCaixa>099</numeroCaixa>"
    "</ide><emit><xNome>Padaria S\xC3\xA3o Jo\xC3\xA3o</xNome></emit>\r\n<dest/></infCFe></CFe>\r\n";

// Successful end-to-end test answer: code 09000, message, two empty fields, the CF-e in Base64,
// two more fields, then the key.
QByteArray testeOk() {
    return "09000|Emitido com sucesso|||" + kCfe.toBase64() + "|20261213024700|000012|" + kKey;
}
// Successful sale answer; the code can be changed, and the "0000" after it is the second code the
// messages show in brackets.
QByteArray vendaOk(const char* code = "06000") {
    return QByteArray(code) + "|0000|Emitido com sucesso|||" + kCfe.toBase64() + "|20261213024500|" + kKey +
           "|2.00|11144477735|QRSIG";
}

// One window opened on the tests page, with a recording device; fx is declared first because the
// members after it are bound from it, and members are built in declaration order.
struct PaginaEmTeste {
    WindowFixture fx;
    RecordingDevice& device;
    TFAtivacao& w;
    PaginaTeste& p;

    // The default "/ADMIN" argument starts the window as administrator; the click opens the tests
    // page, as the user would.
    explicit PaginaEmTeste(const QStringList& args = {QStringLiteral("/ADMIN")})
        : device(fx.useRecordingDevice()), w(fx.start(args)), p(*w.pagina<PaginaTeste>()) {
        control<QPushButton>(w, "BtnTestefimafim")->click();
    }

    void code(const QString& c = QStringLiteral("12345678")) { answerCodePrompt(fx.prompter, c); }
    // Closing the dialog unanswered acts as a prompt closed without a code.
    void closePrompt() {
        fx.prompter.answerDialog([](QDialog& d) { d.close(); });
    }
    // The test data dialog; with ok false it is closed with its close box.
    void testData(std::function<void(TFFimAFim&)> fill, bool ok = true) {
        // Captured by value, because the prompter runs this later, when the dialog opens.
        fx.prompter.answerDialog([fill, ok](QDialog& d) {
            // The dialog opened here is expected to be the test data dialog.
            auto& f = static_cast<TFFimAFim&>(d);
            if (fill) fill(f);
            if (ok)
                f.BtnOk->click();
            else
                f.close();
        });
    }
    // A CNPJ whose check digits pass; the activation test asks for nothing else.
    void cnpjOnly(const QString& cnpj = QStringLiteral("11222333000181")) {
        testData([cnpj](TFFimAFim& f) { f.EdtCNPJContrib2->setDigits(cnpj); });
    }
    QString cfePath() const { return fx.path(QStringLiteral("CFe.xml")); }
    QByteArray cfeXml() const { return fx.readFile(QStringLiteral("CFe.xml")); }
    // Memo lines split on LF, in order.
    QStringList memo() const { return p.MemoCFe->toPlainText().split(QLatin1Char('\n')); }
};

}  // namespace

// Drives the tests page: the end-to-end tests, the sale, the cancellation, the session query and
// the folder send.
class TestPaginaTeste : public QObject {
    Q_OBJECT
private slots:
    // The session field shows the window's session number: "000000" before any call (each call's
    // number is checked with the call).
    void sessionFieldBeforeAnyCall() {
        PaginaEmTeste t;
        // "000000" until a call sets the window's session number.
        QCOMPARE(t.p.Edit1->text(), QStringLiteral("000000"));
        QCOMPARE(t.p.Edit1->text(), t.w.numSessao());
    }

    void closingThePromptStopsEveryOperation_data() {
        QTest::addColumn<QString>("button");
        // Every button that asks for a code.
        for (const char* b : {"BtnTesteAtivacao", "BtnTesteProducao", "BitBtn10", "BitBtn8", "BitBtn7"})
            QTest::newRow(b) << QString::fromLatin1(b);
    }
    void closingThePromptStopsEveryOperation() {
        QFETCH(QString, button);
        PaginaEmTeste t;
        // "old" in CFe.xml proves a stopped operation leaves the file alone.
        t.fx.writeFile(QStringLiteral("CFe.xml"), "old");
        t.fx.writeFile(QStringLiteral("venda.xml"), "<CFe/>");
        // A sale file, so the sale and the cancellation have something to read before the prompt.
        control<LabelledEdit>(t.w, "LblCFeFile")->setText(t.fx.path(QStringLiteral("venda.xml")));
        t.p.MemoCFe->setPlainText(QStringLiteral("earlier"));
        t.closePrompt();
        t.p.findChild<QPushButton*>(button)->click();
        QCOMPARE(t.device.count(), 0);
        QVERIFY(t.fx.prompter.messages().isEmpty());
        QCOMPARE(t.cfeXml(), QByteArray("old"));
        // The sale and cancellation buttons leave the memo as it was; the others empty it before
        // the prompt.
        if (button != QLatin1String("BitBtn10") && button != QLatin1String("BitBtn8"))
            QCOMPARE(t.p.MemoCFe->toPlainText(), QString());
    }

    void closingTheTestDataDialogStops() {
        PaginaEmTeste t;
        t.fx.writeFile(QStringLiteral("CFe.xml"), "old");
        t.code();
        // The dialog is filled, then closed instead of confirmed: nothing is sent.
        t.testData([](TFFimAFim& f) { f.EdtCNPJContrib2->setDigits(QStringLiteral("11222333000181")); },
                   false);
        t.p.BtnTesteAtivacao->click();
        QCOMPARE(t.device.count(), 0);
        QVERIFY(t.fx.prompter.messages().isEmpty());
        QCOMPARE(t.cfeXml(), QByteArray("old"));
        // The title changes before the dialog opens, so it shows even when the dialog is
        // dismissed.
        QCOMPARE(t.p.titleBar()->text(), QStringLiteral("FIM-A-FIM ATIVAÇÃO"));
    }

    void checksOfTheTests_data() {
        QTest::addColumn<bool>("producao");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QStringList>("fields");  // taxpayer, state registration, software house, signature
        QTest::addColumn<QString>("message");
        const QString ok = QStringLiteral("12345678");
        // Trimmed to seven characters, so refused before the test data dialog opens.
        QTest::newRow("short code") << false << QStringLiteral(" 1234567 ") << QStringList{}
                                    << "Código de Ativação deve ter no mínimo 8 caracteres.";
        QTest::newRow("activation: no CNPJ")
            << false << ok << QStringList{"", "", "", ""} << "CNPJ do Contribuinte inválido.";
        // Fourteen equal digits fail the activation check even though their check digits add up.
        QTest::newRow("activation: equal digits")
            << false << ok << QStringList{"11111111111111", "", "", ""} << "CNPJ do Contribuinte inválido.";
        QTest::newRow("activation: check digit")
            << false << ok << QStringList{"11222333000182", "", "", ""} << "CNPJ do Contribuinte inválido.";
        QTest::newRow("production: no CNPJ")
            << true << ok << QStringList{"", "1", "2", "x"} << "CNPJ do Contribuinte inválido.";
        // The production rows show that only an empty taxpayer CNPJ is refused there: "1" and
        // fourteen ones both pass.
        QTest::newRow("production: no IE")
            << true << ok << QStringList{"11111111111111", "", "2", "x"} << "IE do Contribuinte inválido.";
        QTest::newRow("production: no software house")
            << true << ok << QStringList{"1", "1", "", "x"} << "CNPJ da Software House inválido.";
        // A signature of spaces counts as blank.
        QTest::newRow("production: no signature")
            << true << ok << QStringList{"1", "1", "2", "   "} << "Assinatura não pode estar em branco.";
    }
    void checksOfTheTests() {
        QFETCH(bool, producao);
        QFETCH(QString, code);
        QFETCH(QStringList, fields);
        QFETCH(QString, message);
        PaginaEmTeste t;
        t.code(code);
        if (!fields.isEmpty())
            t.testData([fields](TFFimAFim& f) {
                f.EdtCNPJContrib2->setDigits(fields[0]);
                f.EdtIEContrib->setDigits(fields[1]);
                f.EdtCNPJSw->setDigits(fields[2]);
                f.EdtAssinatura->setText(fields[3]);
            });
        (producao ? t.p.BtnTesteProducao : t.p.BtnTesteAtivacao)->click();
        QCOMPARE(t.fx.prompter.messages(), QStringList{message});
        QCOMPARE(t.device.count(), 0);
    }

    void activationTestSignsAndKeepsTheCfe() {
        PaginaEmTeste t;
        t.fx.writeFile(QStringLiteral("CFe.xml"), "old");
        t.code();
        // Read inside the dialog while it is open; the activation test enables only the taxpayer
        // CNPJ.
        bool disabled = false;
        t.testData([&](TFFimAFim& f) {
            disabled = !f.EdtCNPJSw->isEnabled() && !f.EdtIEContrib->isEnabled() &&
                       !f.rgAssinatura->isEnabled() && !f.EdtAssinatura->isEnabled() &&
                       f.EdtCNPJContrib2->isEnabled();
            f.EdtCNPJContrib2->setDigits(QStringLiteral("11222333000181"));
        });
        t.device.answerWithSession(testeOk());
        t.p.BtnTesteAtivacao->click();
        QVERIFY(disabled);
        QCOMPARE(t.device.last().function, MfeFunction::TesteFimAFim);
        QCOMPARE(t.device.last().text(0), QStringLiteral("12345678"));
        // The sale sent is the one vendaTesteAtivacao builds from the taxpayer CNPJ.
        QCOMPARE(t.device.last().bytes(1), vendaTesteAtivacao(QStringLiteral("11222333000181")));
        // A success is shown as its code and message.
        QCOMPARE(t.fx.prompter.messages(), QStringList{QStringLiteral("09000: Emitido com sucesso")});
        const QStringList memo = t.memo();
        QCOMPARE(memo.first(), kSep);
        QCOMPARE(memo.last(), kSep);
        QVERIFY(memo.contains(QStringLiteral("    <emit>")));
        // Each nesting level adds two spaces: CFe at 0, infCFe at 2, emit at 4, xNome at 6;
        // accents come out right, so the document is read as UTF-8.
        QVERIFY(memo.contains(QStringLiteral("      <xNome>Padaria São João</xNome>")));
        // The document's own bytes, with CRLF line ends.
        QCOMPARE(t.cfeXml(), kCfeCrLf);
        QVERIFY(t.p.BtnNaveg->isEnabled());
        // The session field shows the session of the last answer.
        QCOMPARE(t.p.Edit1->text(), t.w.ultimaResposta().numSessao());

        t.p.BtnNaveg->click();
        // The browser button opens the saved CFe.xml.
        QCOMPARE(t.fx.prompter.texts(QStringLiteral("open-file")), QStringList{t.cfePath()});
        // Opening the page again disables the button and empties the memo.
        control<QPushButton>(t.w, "BtnTestefimafim")->click();
        QVERIFY(!t.p.BtnNaveg->isEnabled());
        QVERIFY(t.p.MemoCFe->toPlainText().isEmpty());
    }

    void productionTestSendsTheRealDataAndEnablesTheFields() {
        PaginaEmTeste t;
        // Values kept by the window; the production dialog starts from them.
        t.w.cds().setField(QStringLiteral("CNPJContribuinte"), QStringLiteral("11222333000181"));
        t.w.cds().setField(QStringLiteral("CNPJSH"), QStringLiteral("16716114000172"));
        t.w.cds().setField(QStringLiteral("Assinatura"), QStringLiteral("SIG&<assinatura>\"x\""));
        t.code();
        t.cnpjOnly();  // activation first: the fields are disabled
        // A refusal, only so that the production test that follows starts after an activation
        // test.
        t.device.answerWithSession("09001|Codigo de ativacao invalido||");
        t.p.BtnTesteAtivacao->click();
        t.fx.prompter.clear();
        t.code();
        bool enabled = false;
        t.testData([&](TFFimAFim& f) {
            enabled = f.EdtCNPJSw->isEnabled() && f.EdtIEContrib->isEnabled() && f.EdtAssinatura->isEnabled();
            // The software house CNPJ comes from the kept CNPJSH.
            QCOMPARE(f.EdtCNPJSw->digits(), QStringLiteral("16716114000172"));
            f.EdtIEContrib->setDigits(QStringLiteral("123456789012"));
        });
        // Code 09098 is reported twice: first as the access mode's failure, then as code and
        // message.
        t.device.answerWithSession("09098|SAT em processamento. Tente novamente.||");
        t.p.BtnTesteProducao->click();
        QVERIFY(enabled);
        QCOMPARE(t.p.titleBar()->text(), QStringLiteral("FIM-A-FIM PRODUÇÃO"));
        QFile expected(QStringLiteral(FIXTURES_TESTE "/venda_producao.xml"));
        QVERIFY(expected.open(QIODevice::ReadOnly));
        // The whole sale is compared with the expected file, byte for byte.
        QCOMPARE(t.device.last().bytes(1), expected.readAll());
        QCOMPARE(t.fx.prompter.messages(),
                 (QStringList{t.w.msgFalhaComunicacao(),
                              QStringLiteral("09098: SAT em processamento. Tente novamente.")}));
    }

    void signatureFromAFile_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("message");
        QTest::newRow("file with the signature") << "assinatura.txt" << QString();
        QTest::newRow("no such file") << "falta.txt"
                                      << "Arquivo especificado não foi encontrado!";
#ifdef Q_OS_UNIX
        // A FIFO under the chosen name must be refused without being read; such files are made
        // only on Unix.
        QTest::newRow("a pipe") << "pipe.txt"
                                << "Arquivo: %1 não é um arquivo comum e não foi lido.";
#endif
    }
    void signatureFromAFile() {
        QFETCH(QString, file);
        QFETCH(QString, message);
        PaginaEmTeste t;
        // Two lines with CRLF ends; the sale must carry "ABCDEF", with the line ends removed.
        t.fx.writeFile(QStringLiteral("assinatura.txt"), "ABC\r\nDEF\r\n");
        if (file == QLatin1String("pipe.txt")) QVERIFY(makeFifo(t.fx.path(file)));
        t.code();
        t.testData([&](TFFimAFim& f) {
            // Item 1 switches the signature to a file: Button3 is shown, the field's label becomes
            // "Arquivo" and the field is emptied.
            f.rgAssinatura->setItemIndex(1);
            QVERIFY(f.Button3->isVisibleTo(&f));
            QCOMPARE(f.EdtAssinatura->label()->text(), QStringLiteral("Arquivo"));
            QVERIFY(f.EdtAssinatura->text().isEmpty());
            // Opens the file dialog, which takes the answer queued below, before the test button
            // is clicked.
            f.Button3->click();
            f.EdtCNPJContrib2->setDigits(QStringLiteral("11222333000181"));
            f.EdtIEContrib->setDigits(QStringLiteral("1"));
            f.EdtCNPJSw->setDigits(QStringLiteral("16716114000172"));
        });
        t.fx.prompter.answerFile(t.fx.path(file));
        // Only the readable file reaches the device; the other rows stop before any call.
        if (message.isEmpty()) t.device.answerWithSession("09001|Codigo de ativacao invalido||");
        t.p.BtnTesteProducao->click();
        if (message.isEmpty()) {
            QVERIFY(t.device.last().bytes(1).contains("<signAC>ABCDEF</signAC>"));
        } else {
            QCOMPARE(t.fx.prompter.messages(), QStringList{message.arg(t.fx.path(file))});
            QCOMPARE(t.device.count(), 0);
        }
    }

    // A success whose document does not decode says so plainly and keeps nothing of it.
    void undecodableDocumentIsNeverKept_data() {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QByteArray>("document");  // the document field as the device sends it
        // Valid Base64 of a short binary blob, not text.
        const QByteArray binary = QByteArray("\x89PNG\r\n\x1a\n\x00\x00\x00\rIHDR\x00\x01", 18).toBase64();
        // Valid Base64 of XML that never closes its elements.
        const QByteArray notXml = QByteArray("<CFe><infCFe>").toBase64();
        // Valid Base64 followed by stray characters.
        const QByteArray notBase64 = "PENGZT4=*ruido*";
        // Five operations times three documents: fifteen rows.
        for (const char* operation : {"teste", "venda", "cancelamento", "sessao", "pasta"}) {
            QTest::addRow("%s, binary", operation) << QString::fromLatin1(operation) << binary;
            QTest::addRow("%s, not XML", operation) << QString::fromLatin1(operation) << notXml;
            QTest::addRow("%s, not Base64", operation) << QString::fromLatin1(operation) << notBase64;
        }
    }
    void undecodableDocumentIsNeverKept() {
        QFETCH(QString, operation);
        QFETCH(QByteArray, document);
        // The session query runs on a window started without "/ADMIN"; the other operations use
        // it.
        PaginaEmTeste t(operation == QLatin1String("sessao") ? QStringList{} : QStringList{"/ADMIN"});
        t.fx.writeFile(QStringLiteral("CFe.xml"), "old");
        // The sale, cancellation and folder sends each need their input file or folder.
        t.fx.writeFile(QStringLiteral("venda.xml"), kCfe);
        QDir(t.fx.dir.path()).mkdir(QStringLiteral("vendas"));
        t.fx.writeFile(QStringLiteral("vendas/1.xml"), "<CFe/>");
        control<LabelledEdit>(t.w, "LblCFeFile")->setText(t.fx.path(QStringLiteral("venda.xml")));
        control<LabelledEdit>(t.w, "LblCFeDir")->setText(t.fx.path(QStringLiteral("vendas")));
        // The session number the query asks for.
        t.p.Edit1->setText(QStringLiteral("4711"));
        t.p.BtnNaveg->setEnabled(true);  // left on by an earlier sale
        // A successful sale answer whose document field is the row's undecodable one.
        const QByteArray sale = "06000|0000|Emitido com sucesso|||" + document + "|20261213024500|" + kKey +
                                "|2.00|11144477735|QRSIG";
        t.code();
        const QString mensagem = QStringLiteral("O conteúdo da resposta não pôde ser decodificado.");
        QStringList messages;
        if (operation == QLatin1String("teste")) {
            t.cnpjOnly();
            t.device.answerWithSession("09000|Emitido com sucesso|||" + document + "|20261213024700|000012|" +
                                       kKey);
            t.p.BtnTesteAtivacao->click();
            // The success message comes first, then the one saying the content did not decode.
            messages = QStringList{QStringLiteral("09000: Emitido com sucesso"), mensagem};
        } else if (operation == QLatin1String("venda")) {
            t.device.answerWithSession(sale);
            control<QPushButton>(t.w, "BitBtn10")->click();
            messages = QStringList{QStringLiteral("06000: [0000] Emitido com sucesso"), mensagem};
        } else if (operation == QLatin1String("cancelamento")) {
            t.device.answerWithSession("07000|0000|Cupom cancelado com sucesso|||" + document + "|20261213|" +
                                       kKey + "|2.00||");
            control<QPushButton>(t.w, "BitBtn8")->click();
            messages = QStringList{QStringLiteral("Cupom cancelado com sucesso"), mensagem};
        } else if (operation == QLatin1String("sessao")) {
            // The query's answer carries, after its own session, the stored sale answer.
            t.device.answer("004711|" + sale);
            t.p.BitBtn7->click();
            messages = QStringList{mensagem};
        } else {
            t.device.answerWithSession(sale);
            control<QPushButton>(t.w, "BtnEnviaDir")->click();
            // For the folder send the message goes to the memo; the file still counts as sent,
            // since the device accepted it.
            QVERIFY(t.memo().contains(mensagem));
            QCOMPARE(t.memo().last(), QStringLiteral("Enviados: 1, recusados: 0, com falha: 0."));
        }
        QCOMPARE(t.fx.prompter.messages(), messages);
        // An undecodable document never replaces CFe.xml.
        QCOMPARE(t.cfeXml(), QByteArray("old"));
        // The browser button is turned off, except by the folder send, which leaves it as it was.
        if (operation != QLatin1String("pasta")) QVERIFY(!t.p.BtnNaveg->isEnabled());
    }

    void cfeXmlAfterATest_data() {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QByteArray>("file");
        QTest::newRow("success replaces it") << testeOk() << kCfeCrLf;
        // A refusal removes the CFe.xml of an earlier operation.
        QTest::newRow("refusal deletes it")
            << QByteArray("09001|Codigo de ativacao invalido||") << QByteArray();
        // A CF-e that is not XML leaves the old file in place.
        QTest::newRow("success with a CF-e that is not XML leaves it")
            << QByteArray("09000|Emitido com sucesso|||" + QByteArray("<CFe>").toBase64() + "|1|2|3")
            << QByteArray("old");
        // An answer of one field has no document to keep.
        QTest::newRow("short answer leaves it") << QByteArray("09000") << QByteArray("old");
    }
    void cfeXmlAfterATest() {
        QFETCH(QByteArray, answer);
        QFETCH(QByteArray, file);
        PaginaEmTeste t;
        t.fx.writeFile(QStringLiteral("CFe.xml"), "old");
        t.code();
        t.cnpjOnly();
        t.device.answerWithSession(answer);
        t.p.BtnTesteAtivacao->click();
        QCOMPARE(QFile::exists(t.cfePath()), !file.isEmpty());
        QCOMPARE(t.cfeXml(), file);
        // The browser button is on only when CFe.xml was replaced by a new document.
        QCOMPARE(t.p.BtnNaveg->isEnabled(), file == kCfeCrLf);
    }

    void openInBrowserNeedsTheMemo() {
        PaginaEmTeste t;
        t.fx.writeFile(QStringLiteral("CFe.xml"), "old");
        // Enabled by hand with an empty memo: the click must open nothing.
        t.p.BtnNaveg->setEnabled(true);
        t.p.BtnNaveg->click();
        QVERIFY(t.fx.prompter.texts(QStringLiteral("open-file")).isEmpty());
    }

    void saleShowsSessionKeyAndDocument_data() {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<bool>("kept");
        QTest::newRow("sold") << vendaOk() << QStringList{"06000: [0000] Emitido com sucesso"} << true;
        // A refusal is shown by its second code and the message.
        QTest::newRow("refused") << QByteArray("06010|1999|Erro de validacao do conteudo||")
                                 << QStringList{"1999: Erro de validacao do conteudo"} << false;
        // An administrator start reaches the device through the Integrador, whose failure it names.
        QTest::newRow("busy") << QByteArray("06098|SAT em processamento. Tente novamente.||")
                              << QStringList{"Falha na comunicação. \n\rVerifique se o DriverMFE versão 01.04.xx "
                                             "está instalado e \n\rse o Integrador está em execução.",
                                             "06098: SAT em processamento. Tente novamente."}
                              << false;
    }
    void saleShowsSessionKeyAndDocument() {
        QFETCH(QByteArray, answer);
        QFETCH(QStringList, messages);
        QFETCH(bool, kept);
        PaginaEmTeste t;
        t.fx.writeFile(QStringLiteral("CFe.xml"), "old");
        // CRLF line ends in the sale file; the sale sent has them removed.
        t.fx.writeFile(QStringLiteral("venda.xml"), "<CFe>\r\n<infCFe/>\r\n</CFe>\r\n");
        control<LabelledEdit>(t.w, "LblCFeFile")->setText(t.fx.path(QStringLiteral("venda.xml")));
        t.code();
        t.device.answerWithSession(answer);
        control<QPushButton>(t.w, "BitBtn10")->click();
        QCOMPARE(t.device.last().function, MfeFunction::EnviarDadosVenda);
        // Line ends are removed from the sale before sending.
        QCOMPARE(t.device.last().bytes(1), QByteArray("<CFe><infCFe/></CFe>"));
        QCOMPARE(t.fx.prompter.messages(), messages);
        const QStringList memo = t.memo();
        QCOMPARE(memo.value(0), kSep);
        if (kept) {
            // Memo lines by position: 0 separator, 3 session, 4 key, 6 document in Base64.
            QCOMPARE(memo.value(3), QStringLiteral("Sessão: ") + t.w.ultimaResposta().numSessao());
            QCOMPARE(memo.value(4), QStringLiteral("Chave: ") + QString::fromLatin1(kKey));
            QCOMPARE(memo.value(6), QString::fromLatin1(kCfe.toBase64()));
            QVERIFY(memo.contains(QStringLiteral("<dest/></infCFe></CFe>")));
            QCOMPARE(t.cfeXml(), kCfeCrLf);
        } else {
            // A refusal removes the old CFe.xml.
            QVERIFY(!QFile::exists(t.cfePath()));
        }
        QCOMPARE(t.p.BtnNaveg->isEnabled(), kept);
    }

    // A CF-e in Base64 comes as one line of up to megabytes: laid out whole it would hold the window.
    // The memo shows such a line shortened, with its length; CFe.xml keeps every byte.
    void longLinesShownShortenedButCfeXmlKeepsEveryByte_data() {
        QTest::addColumn<bool>("venda");
        QTest::newRow("sale") << true;
        QTest::newRow("end-to-end test") << false;
    }
    void longLinesShownShortenedButCfeXmlKeepsEveryByte() {
        QFETCH(bool, venda);
        // An observation twice the line limit, so both the Base64 line and the decoded line are
        // too long.
        const QByteArray obs = QByteArray(2 * kMemoLineLimit, 'A');
        const QByteArray cfe = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<CFe><infCFe Id=\"" + kKey +
                               "\"><infAdic><obsFisco>" + obs + "</obsFisco></infAdic></infCFe></CFe>\n";
        const QByteArray b64 = cfe.toBase64();
        // The memo's form for a long line: its first kMemoLineLimit characters, then its full
        // length in characters.
        auto shortened = [](const QString& line) {
            return line.left(kMemoLineLimit) + QStringLiteral("… (%1 caracteres)").arg(line.size());
        };
        PaginaEmTeste t;
        t.fx.writeFile(QStringLiteral("venda.xml"), "<CFe/>");
        control<LabelledEdit>(t.w, "LblCFeFile")->setText(t.fx.path(QStringLiteral("venda.xml")));
        t.code();
        if (venda) {
            // The field before QRSIG is empty here.
            t.device.answerWithSession("06000|0000|Emitido com sucesso|||" + b64 + "|20261213024500|" + kKey +
                                       "|2.00||QRSIG");
            control<QPushButton>(t.w, "BitBtn10")->click();
        } else {
            t.cnpjOnly();
            t.device.answerWithSession("09000|Emitido com sucesso|||" + b64 + "|20261213024700|000012|" +
                                       kKey);
            t.p.BtnTesteAtivacao->click();
        }
        QCOMPARE(t.fx.prompter.messages().size(), 1);
        const QStringList memo = t.memo();
        // The decoded document's second line, the one holding the long observation; the sale lists
        // it as it comes.
        const QString docLine = QString::fromLatin1(cfe.split('\n')[1]);
        if (venda) {
            QCOMPARE(memo[1], shortened(t.w.ultimaResposta().retorno()));
            QCOMPARE(memo[6], shortened(QString::fromLatin1(b64)));
            QCOMPARE(memo[9], shortened(docLine));
        } else {
            // The test's listing indents by nesting, so the long line is the indented obsFisco
            // element.
            const QString obsLine =
                QStringLiteral("      <obsFisco>") + QString::fromLatin1(obs) + QStringLiteral("</obsFisco>");
            QVERIFY(memo.contains(shortened(obsLine)));
        }
        // No line is left long: the limit plus a suffix of under 30 characters.
        for (const QString& line : memo) QVERIFY(line.size() < kMemoLineLimit + 30);
        // CFe.xml keeps every byte of the document, with LF turned into CRLF.
        QCOMPARE(t.cfeXml(), QByteArray(cfe).replace("\n", "\r\n"));
        QVERIFY(t.p.BtnNaveg->isEnabled());
    }

    // An answer whose CF-e nests thousands deep is listed with its indentation stopped at 32 levels.
    void deeplyNestedAnswerOfTheEndToEndTest() {
        const int depth = 2000;
        // 2000 nested elements with nothing inside, no line breaks and no XML declaration.
        const QByteArray cfe = "<CFe><infCFe Id=\"" + kKey + "\">" + QByteArray("<x>").repeated(depth) +
                               QByteArray("</x>").repeated(depth) + "</infCFe></CFe>";
        PaginaEmTeste t;
        t.code();
        t.cnpjOnly();
        t.device.answerWithSession("09000|Emitido com sucesso|||" + cfe.toBase64() +
                                   "|20261213024700|000012|" + kKey);
        t.p.BtnTesteAtivacao->click();
        const QStringList memo = t.memo();
        QCOMPARE(memo.size(), 2 * depth + 5);  // two separators, CFe, infCFe, the nest, the deepest "<x/>"
        QCOMPARE(memo[depth + 2], QString(64, u' ') + QStringLiteral("<x/>"));
        // With indentation capped, no line grows with the depth.
        for (const QString& line : memo) QVERIFY(line.size() <= 64 + 9);
        // The document had no final line end, so CRLF is added.
        QCOMPARE(t.cfeXml(), cfe + "\r\n");
    }

    void cancellationFromTheCfeFile() {
        PaginaEmTeste t;
        t.fx.writeFile(QStringLiteral("venda.xml"), kCfe);
        // Spaces around the path are trimmed before reading.
        control<LabelledEdit>(t.w, "LblCFeFile")
            ->setText(QStringLiteral("  ") + t.fx.path(QStringLiteral("venda.xml")) + QStringLiteral(" "));
        t.code();
        t.device.answerWithSession("07000|0000|Cupom cancelado com sucesso|||" + kCfe.toBase64() +
                                   "|20261213|" + kKey + "|2.00||");
        control<QPushButton>(t.w, "BitBtn8")->click();
        QCOMPARE(t.device.last().function, MfeFunction::CancelarUltimaVenda);
        // The key sent is the one in the sale file's Id.
        QCOMPARE(t.device.last().text(1), QString::fromLatin1(kKey));
        // The cancellation names the key in chCanc and takes the CNPJ from the sale's ide.
        QVERIFY(t.device.last().bytes(2).contains("<infCFe chCanc=\"" + kKey +
                                                  "\"><ide><CNPJ>16716114000172</CNPJ>"));
        QCOMPARE(t.fx.prompter.messages(), QStringList{QStringLiteral("Cupom cancelado com sucesso")});
        // CFe.xml takes the document from the cancellation's answer.
        QCOMPARE(t.cfeXml(), kCfeCrLf);
        QVERIFY(t.p.BtnNaveg->isEnabled());
    }

    // A pipe, or a link to one, named as the sale or CF-e file never holds the window: it is
    // named in a message and the operation goes on as with a file it could not read.
    void saleAndCancellationFromASpecialFile_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("link");
        for (const char* button : {"BitBtn10", "BitBtn8"}) {
            QTest::addRow("%s, pipe", button) << QString::fromLatin1(button) << false;
            QTest::addRow("%s, link to a pipe", button) << QString::fromLatin1(button) << true;
        }
    }
    void saleAndCancellationFromASpecialFile() {
#ifndef Q_OS_UNIX
        // Placed before QFETCH, so the row ends before anything is made.
        QSKIP("pipes are made the Unix way");
#endif
        QFETCH(QString, button);
        QFETCH(bool, link);
        PaginaEmTeste t;
        const QString pipe = t.fx.path(QStringLiteral("pipe"));
        const QString path = t.fx.path(QStringLiteral("venda.xml"));
        // The FIFO sits under the chosen name itself, or elsewhere with a link to it under that
        // name.
        QVERIFY(makeFifo(link ? pipe : path));
        if (link) QVERIFY(QFile::link(pipe, path));
        control<LabelledEdit>(t.w, "LblCFeFile")->setText(path);
        t.code();
        t.device.answerWithSession("06001|Codigo de ativacao invalido||");
        t.p.findChild<QPushButton*>(button)->click();
        QCOMPARE(
            t.fx.prompter.messages().value(0),
            QStringLiteral("Arquivo: ") + path + QStringLiteral(" não é um arquivo comum e não foi lido."));
        // The call is still made: the unreadable file counts as empty content.
        QCOMPARE(t.device.count(), 1);
        if (button == QLatin1String("BitBtn10")) {
            // The sale sends empty content.
            QCOMPARE(t.device.last().bytes(1), QByteArray());
        } else {
            // With nothing read, the key is empty and chCanc is written empty.
            QCOMPARE(t.device.last().text(1), QString());
            QVERIFY(t.device.last().bytes(2).contains("<infCFe chCanc=\"\">"));
        }
    }

    void folderSendListsSpecialFilesAsNotSentAndGoesOn() {
#ifndef Q_OS_UNIX
        QSKIP("pipes are made the Unix way");
#endif
        PaginaEmTeste t;
        QDir(t.fx.dir.path()).mkdir(QStringLiteral("vendas"));
        t.fx.writeFile(QStringLiteral("vendas/a.xml"), "<CFe>a</CFe>");
        t.fx.writeFile(QStringLiteral("vendas/c.xml"), "<CFe>c</CFe>");
        QVERIFY(makeFifo(t.fx.path(QStringLiteral("pipe"))));
        const QString link = t.fx.path(QStringLiteral("vendas/b.xml"));
        // b.xml is a link to a FIFO between two regular files.
        QVERIFY(QFile::link(t.fx.path(QStringLiteral("pipe")), link));
        control<LabelledEdit>(t.w, "LblCFeDir")->setText(t.fx.path(QStringLiteral("vendas")));
        t.code();
        // Two answers: only a.xml and c.xml reach the device.
        t.device.answerWithSession(vendaOk());
        t.device.answerWithSession(vendaOk());
        control<QPushButton>(t.w, "BtnEnviaDir")->click();
        QCOMPARE(t.device.count(), 2);
        QCOMPARE(t.device.calls()[0].bytes(1), QByteArray("<CFe>a</CFe>"));
        QCOMPARE(t.device.calls()[1].bytes(1), QByteArray("<CFe>c</CFe>"));
        QVERIFY(t.memo().contains(QStringLiteral("Arquivo: ") + link +
                                  QStringLiteral(" não é um arquivo comum e não foi lido.")));
        // The skipped link counts as a failure, and the send goes on.
        QCOMPARE(t.memo().last(), QStringLiteral("Enviados: 2, recusados: 0, com falha: 1."));
        // The folder send reports in the memo, not in messages.
        QVERIFY(t.fx.prompter.messages().isEmpty());
    }

    void sessionQueryWithoutASessionCallsNothing() {
        PaginaEmTeste t;
        // An empty session field stops the query before the prompt.
        t.p.Edit1->clear();
        t.p.BitBtn7->click();
        QCOMPARE(t.fx.prompter.messages(),
                 QStringList{QStringLiteral("Informe no campo \"Sessão:\" o número da sessão a consultar.")});
        QCOMPARE(t.device.count(), 0);
        // No wait cursor is left set after the early stop.
        QCOMPARE(QApplication::overrideCursor(), nullptr);
    }

    void sessionQuery_data() {
        QTest::addColumn<QByteArray>("stored");  // empty: the device answers with the query's own session
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<QByteArray>("file");
        // A stored sale answer: it is shown like a sale, and its document replaces CFe.xml.
        QTest::newRow("a sale") << "004711|" + vendaOk() << QStringList{} << kCfeCrLf;
        QTest::newRow("not a sale") << QByteArray("004711|08000|SAT em operacao||") << QStringList{}
                                    << QByteArray("004711\r\n08000\r\nSAT em operacao\r\n\r\n");
        QTest::newRow("no such session")
            << QByteArray() << QStringList{"Sessao nao existe"} << QByteArray("old");
    }
    void sessionQuery() {
        QFETCH(QByteArray, stored);
        QFETCH(QStringList, messages);
        QFETCH(QByteArray, file);
        PaginaEmTeste t(QStringList{});
        t.fx.writeFile(QStringLiteral("CFe.xml"), "old");
        t.p.Edit1->setText(QStringLiteral("4711"));
        t.code();
        if (stored.isEmpty())
            t.device.answerWithSession("11003|Sessao nao existe||");
        else
            t.device.answer(stored);
        t.p.BitBtn7->click();
        QCOMPARE(t.device.last().function, MfeFunction::ConsultarNumeroSessao);
        // The session number is sent as an integer, 4711.
        QCOMPARE(t.device.last().integer(1), 4711);
        QCOMPARE(t.p.titleBar()->text(), QStringLiteral("CONSULTAR NÚMERO DE SESSÃO"));
        QCOMPARE(t.fx.prompter.messages(), messages);
        QCOMPARE(t.cfeXml(), file);
        // A session query never turns on the browser button, even when it saves a document.
        QVERIFY(!t.p.BtnNaveg->isEnabled());
        if (file == kCfeCrLf)
            QVERIFY(t.memo().contains(QStringLiteral("Chave: ") + QString::fromLatin1(kKey)));
        // The session field shows the answer's session afterwards.
        QCOMPARE(t.p.Edit1->text(), t.w.ultimaResposta().numSessao());
    }

    void folderSendGoesOnPastARefusal() {
        PaginaEmTeste t;
        QDir(t.fx.dir.path()).mkdir(QStringLiteral("vendas"));
        // Four files: three with ".xml" in any case and one ".txt" that is never sent.
        for (const char* name : {"c.xml", "a.xml", "b.XML", "notas.txt"})
            t.fx.writeFile(QStringLiteral("vendas/") + QLatin1String(name),
                           QByteArray("<CFe>") + name + "</CFe>");
        control<LabelledEdit>(t.w, "LblCFeDir")->setText(t.fx.path(QStringLiteral("vendas")));
        t.code();
        QList<int> progress;
        // Each answer records the progress bar's value once the event loop runs, then prefixes the
        // session by hand, since answer() adds nothing.
        auto answer = [&](const QByteArray& a) {
            t.device.answer([&, a](const RecordingDevice::Call& c) {
                QMetaObject::invokeMethod(
                    &t.p, [&] { progress << t.p.PainelEnvio->Progresso->value(); }, Qt::QueuedConnection);
                return QByteArray::number(c.numeroSessao) + '|' + a;
            });
        };
        answer(vendaOk());
        answer("06010|1999|Erro de validacao do conteudo||");
        answer(vendaOk());
        control<QPushButton>(t.w, "BtnEnviaDir")->click();
        QCOMPARE(t.device.count(), 3);
        // The files go in name order: a, b, c; "b.XML" is accepted.
        QCOMPARE(t.device.calls()[0].bytes(1), QByteArray("<CFe>a.xml</CFe>"));
        QCOMPARE(t.device.calls()[1].bytes(1), QByteArray("<CFe>b.XML</CFe>"));
        QCOMPARE(t.device.calls()[2].bytes(1), QByteArray("<CFe>c.xml</CFe>"));
        // One step per file: 1, 2, 3.
        QCOMPARE(progress, (QList<int>{1, 2, 3}));
        // The maximum is the number of XML files.
        QCOMPARE(t.p.PainelEnvio->Progresso->maximum(), 3);
        QVERIFY(t.fx.prompter.messages().isEmpty());
        // The refusal is listed in the memo, and the send goes on to the next file.
        QVERIFY(t.memo().contains(QStringLiteral("1999: Erro de validacao do conteudo")));
        QCOMPARE(t.memo().last(), QStringLiteral("Enviados: 2, recusados: 1, com falha: 0."));
        // CFe.xml holds the document from the last accepted file.
        QCOMPARE(t.cfeXml(), kCfeCrLf);
        QVERIFY(!t.p.PainelEnvio->isVisible());
    }

    void folderSendStopsAfterTheCurrentFile() {
        PaginaEmTeste t;
        QDir(t.fx.dir.path()).mkdir(QStringLiteral("vendas"));
        for (const char* name : {"1.xml", "2.xml", "3.xml"})
            t.fx.writeFile(QStringLiteral("vendas/") + QLatin1String(name), "<CFe/>");
        control<LabelledEdit>(t.w, "LblCFeDir")->setText(t.fx.path(QStringLiteral("vendas")));
        t.code();
        // Only one answer is queued: a second call would find none.
        t.device.answer([&](const RecordingDevice::Call& c) {
            // "Parar" pressed while the device works on the first file.
            QMetaObject::invokeMethod(
                &t.p, [&] { t.p.PainelEnvio->BtnParar->click(); }, Qt::QueuedConnection);
            // Keeps the device busy, so the queued click is seen while the first file is in
            // flight.
            QThread::msleep(50);
            return QByteArray::number(c.numeroSessao) + "|06001|Codigo de ativacao invalido||";
        });
        control<QPushButton>(t.w, "BtnEnviaDir")->click();
        // The stop lets the current file finish, then sends nothing more.
        QCOMPARE(t.device.count(), 1);
        QCOMPARE(t.memo().last(),
                 QStringLiteral(
                     "Enviados: 0, recusados: 1, com falha: 0 (envio interrompido após 1 de 3 arquivos)."));
    }

    void folderSendRefusesWhatIsNoFolder_data() {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("message");
        QTest::newRow("empty") << ""
                               << "Escolha o diretório com os XMLs a serem transmitidos.";
        QTest::newRow("missing") << "falta"
                                 << "Diretório: %1 não foi encontrado!";
        QTest::newRow("no xml") << "vazio"
                                << "Nenhum arquivo .xml no diretório: %1";
    }
    void folderSendRefusesWhatIsNoFolder() {
        QFETCH(QString, folder);
        QFETCH(QString, message);
        PaginaEmTeste t;
        QDir(t.fx.dir.path()).mkdir(QStringLiteral("vazio"));
        // The empty row leaves the field empty, with no path joined.
        const QString path = folder.isEmpty() ? QString() : t.fx.path(folder);
        control<LabelledEdit>(t.w, "LblCFeDir")->setText(path);
        control<QPushButton>(t.w, "BtnEnviaDir")->click();
        QCOMPARE(t.fx.prompter.messages(),
                 QStringList{message.contains(QLatin1String("%1")) ? message.arg(path) : message});
        QCOMPARE(t.device.count(), 0);
    }
};

QTEST_MAIN(TestPaginaTeste)
#include "test_pagina_teste.moc"
