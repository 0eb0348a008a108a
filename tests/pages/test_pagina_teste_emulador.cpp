// The tests page against the emulated device, through the library and through the Integrador service:
// the end-to-end test of a freshly activated device, then a sale, its cancellation (once) and the
// lookup of the sale's session.
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>

#include "code_prompt.h"
#include "emulator.h"
#include "pages/ffimafim.h"
#include "pages/pagina_teste.h"
#include "shell/fvalida.h"
#include "shell/labelled_edit.h"
#include "shell/masked_edit.h"
#include "support/controls.h"
#include "support/integrador_emulado.h"
#include "support/window_fixture.h"

namespace {

const char* kCode = "12345678";
const std::string kCnpj = "11222333000181";
const std::string kShCnpj = "16716114000172";
const std::string kSignature(344, 'S');

QByteArray saleDocument() {
    return QByteArray::fromStdString(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<CFe><infCFe versaoDadosEnt=\"0.07\"><ide><CNPJ>" +
        kShCnpj + "</CNPJ><signAC>" + kSignature +
        "</signAC><numeroCaixa>001</numeroCaixa></ide><emit><CNPJ>" + kCnpj +
        "</CNPJ><IE>000000000000</IE><cRegTribISSQN>1</cRegTribISSQN><indRatISSQN>N</indRatISSQN></emit>\r\n"
        "<dest><CPF>11144477735</CPF></dest><det "
        "nItem=\"1\"><prod><cProd>001</cProd><xProd>Caf\xC3\xA9</xProd>"
        "<CFOP>5001</CFOP><uCom>UN</uCom><qCom>1.0000</qCom><vUnCom>2.00</vUnCom><indRegra>A</indRegra></"
        "prod>"
        "<imposto><vItem12741>0.10</vItem12741><ICMS><ICMS00><Orig>0</Orig><CST>00</CST><pICMS>12.00</pICMS>"
        "</ICMS00></ICMS><PIS><PISAliq><CST>01</CST><vBC>2.00</vBC><pPIS>0.0600</pPIS></PISAliq></"
        "PIS><COFINS>"
        "<COFINSAliq><CST>01</CST><vBC>2.00</vBC><pCOFINS>0.0400</pCOFINS></COFINSAliq></COFINS></imposto></"
        "det>"
        "<total><vCFeLei12741>0.10</vCFeLei12741></total><pgto><MP><cMP>01</cMP><vMP>5.00</vMP></MP></pgto>"
        "</infCFe></CFe>\r\n");
}

// Accepts only "CFe" followed by exactly 44 digits, then checks the last digit as a mod-11 check
// digit over the first 43: weights run 2, 3, …, 9 from the rightmost of them leftwards and wrap
// back to 2.
bool keyHolds(const QString& key) {
    static const QRegularExpression form(QStringLiteral("^CFe([0-9]{44})$"));
    const auto m = form.match(key);
    if (!m.hasMatch()) return false;
    const QString digits = m.captured(1);
    int sum = 0, weight = 2;
    for (int i = 42; i >= 0; --i) {
        sum += digits[i].digitValue() * weight;
        weight = weight == 9 ? 2 : weight + 1;
    }
    // A remainder of 0 or 1 requires check digit 0, otherwise 11 minus the remainder; a sum of 105
    // leaves 6, so the 44th digit must be 5, and a sum of 100 leaves 1, so it must be 0.
    const int rest = sum % 11;
    return digits[43].digitValue() == (rest < 2 ? 0 : 11 - rest);
}

// Returns the text after the prefix on the first memo line that starts with it, or an empty string
// when no line does, which then fails keyHolds and any comparison with a non-empty value.
QString line(const PaginaTeste& p, const QString& prefix) {
    for (const QString& l : p.MemoCFe->toPlainText().split(QLatin1Char('\n')))
        if (l.startsWith(prefix)) return l.mid(prefix.size());
    return {};
}

}  // namespace

class TestPaginaTesteEmulador : public QObject {
    Q_OBJECT
private slots:
    void init() {
        QVERIFY(m_db.isValid());
        // A new file per test row, numbered by m_n, so the second row starts from a freshly
        // activated device rather than one the first row already sold on and cancelled.
        const QString db = m_db.filePath(QStringLiteral("device-%1.sqlite").arg(++m_n));
        // Exported before anything starts, so the device the program reaches later opens the same
        // database that this init prepares.
        qputenv("MFE_EMULADOR_DB", db.toLocal8Bit());
        // A device activated a moment ago, with the commercial application associated.
        mfe_emu::Emulator device(db.toStdString());
        // Each call's pipe-separated answer must contain the expected code, otherwise init fails
        // and the row does not run.
        QVERIFY(device.call(mfe_emu::Function::AtivarSAT, 1, {1, std::string(kCode), kCnpj, 35})
                    .text.find("|04000|") != std::string::npos);
        QVERIFY(device
                    .call(mfe_emu::Function::AssociarAssinatura, 2,
                          {std::string(kCode), kShCnpj + kCnpj, kSignature})
                    .text.find("|13000|") != std::string::npos);
    }

    void everyOperation_data() {
        QTest::addColumn<bool>("integrador");
        QTest::newRow("library") << false;
        QTest::newRow("Integrador") << true;
    }
    void everyOperation() {
        QFETCH(bool, integrador);
        WindowFixture fx;
        IntegradorEmulado service;
        if (integrador) {
            const QString root = fx.path(QStringLiteral("Integrador"));
            QVERIFY(service.start(QStringLiteral(INTEGRADOR_EMULADOR), root));
            fx.settings("[INTEGRADOR]\r\nDIRETORIO=" + root.toUtf8() + "\r\n");
        } else {
            // The library row installs the emulator as libmfe.so in the program folder and selects
            // it with ACESSO=DLL.
            QVERIFY(QFile::copy(QStringLiteral(EMULATOR_LIBRARY), fx.path(QStringLiteral("libmfe.so"))));
            fx.settings("[DEFAULT]\r\nACESSO=DLL\r\n");
        }
        // The Integrador start is an administrator start; the library start shows the same controls.
        TFAtivacao& w = fx.start(integrador ? QStringList{QStringLiteral("/ADMIN")} : QStringList{});
        PaginaTeste& p = *w.pagina<PaginaTeste>();
        // Without /ADMIN the library start is made administrator by hand, so both rows reach the
        // same buttons.
        if (!integrador) p.setAdministrador(true);
        control<QPushButton>(w, "BtnTestefimafim")->click();
        // Queues the activation-code answer; each device operation below asks for it, so it is
        // queued again before each click.
        auto code = [&] { answerCodePrompt(fx.prompter, QLatin1String(kCode)); };

        // The end-to-end test of the activated device.
        code();
        // The end-to-end test opens a TFFimAFim dialog; the script fills the contributor CNPJ and
        // confirms, and the cast relies on that dialog being the next one executed.
        fx.prompter.answerDialog([](QDialog& d) {
            auto& f = static_cast<TFFimAFim&>(d);
            f.EdtCNPJContrib2->setDigits(QString::fromStdString(kCnpj));
            f.BtnOk->click();
        });
        p.BtnTesteAtivacao->click();
        // Exactly one message is allowed, so any extra warning or error also fails the step.
        QCOMPARE(fx.prompter.messages(), QStringList{QStringLiteral("09000: Emitido com sucesso")});
        QVERIFY(fx.readFile(QStringLiteral("CFe.xml")).contains("<CFe"));
        QVERIFY(p.BtnNaveg->isEnabled());
        // Cleared so each step's checks see only its own messages.
        fx.prompter.clear();

        // A sale.
        fx.writeFile(QStringLiteral("venda.xml"), saleDocument());
        control<LabelledEdit>(w, "LblCFeFile")->setText(fx.path(QStringLiteral("venda.xml")));
        code();
        control<QPushButton>(w, "BitBtn10")->click();
        // Only the first 15 characters are compared, so the rest of the message may vary.
        QCOMPARE(fx.prompter.messages().value(0).left(15), QStringLiteral("06000: [0000] E"));
        const QString key = line(p, QStringLiteral("Chave: "));
        // The key read from the memo must have the CFe form and a valid check digit; the key
        // itself is printed on failure.
        QVERIFY2(keyHolds(key), qPrintable(key));
        // The session number of the device's last answer, kept for the lookup at the end.
        const QString saleSession = w.ultimaResposta().numSessao();
        QCOMPARE(line(p, QStringLiteral("Sessão: ")), saleSession);
        const QByteArray sold = fx.readFile(QStringLiteral("CFe.xml"));
        QVERIFY(sold.contains("Id=\"" + key.toLatin1() + "\""));
        QVERIFY(sold.contains("Caf\xC3\xA9"));
        // The sold document is copied to vendida.xml because CFe.xml is rewritten by the
        // cancellation and is gone after the refused one.
        fx.writeFile(QStringLiteral("vendida.xml"), sold);
        fx.prompter.clear();

        // Its cancellation succeeds once and is refused the second time.
        control<LabelledEdit>(w, "LblCFeFile")->setText(fx.path(QStringLiteral("vendida.xml")));
        code();
        control<QPushButton>(w, "BitBtn8")->click();
        QVERIFY2(fx.prompter.messages().value(0).startsWith(QLatin1String("Cupom cancelado com sucesso")),
                 qPrintable(fx.prompter.messages().join('|')));
        QVERIFY(fx.readFile(QStringLiteral("CFe.xml")).contains("<CFeCanc"));
        fx.prompter.clear();
        code();
        control<QPushButton>(w, "BitBtn8")->click();
        QCOMPARE(fx.prompter.messages(), QStringList{QStringLiteral("0000: Cupom invalido")});
        // CFe.xml existed after the first cancellation, so the refused one must leave no CFe.xml
        // behind.
        QVERIFY(!QFile::exists(fx.path(QStringLiteral("CFe.xml"))));
        fx.prompter.clear();

        // The sale's session answers with the sale.
        p.Edit1->setText(saleSession);
        code();
        p.BitBtn7->click();
        QVERIFY(fx.prompter.messages().isEmpty());
        QCOMPARE(line(p, QStringLiteral("Chave: ")), key);
        QCOMPARE(fx.readFile(QStringLiteral("CFe.xml")), sold);
    }

private:
    // One temporary folder for all rows; m_n numbers the database files inside it.
    QTemporaryDir m_db;
    int m_n = 0;
};

QTEST_MAIN(TestPaginaTesteEmulador)
#include "test_pagina_teste_emulador.moc"
