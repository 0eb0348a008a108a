// The association page: its checks in order, the signature from text or file, what it stores and sends.
#include <QLabel>
#include <QPushButton>

#include "core/parametros_dataset.h"
#include "core/resposta.h"
#include "page_window.h"
#include "pages/pagina_assoc_ass.h"
#include "shell/labelled_edit.h"
#include "shell/masked_edit.h"
#include "shell/radio_group.h"
#include "support/controls.h"

namespace {

// kContribuinte and kSoftwareHouse pass the CNPJ checks; kCodigo has exactly 8 characters, the
// shortest code accepted.
const QString kContribuinte = QStringLiteral("11222333000181");
const QString kSoftwareHouse = QStringLiteral("61099834000190");
const QString kCodigo = QStringLiteral("abcdefgh");

// Takes the page pointer first, then opens the page through its button in the main window.
struct Associacao : PageWindow {
    PaginaAssocAss* p;
    Associacao() : p(w->pagina<PaginaAssocAss>()) { control<QPushButton>(*w, "BtnAssocAssin")->click(); }
    // forma is the rgAssinatura index: 0 types the signature as text, 1 takes it from a file, as
    // the labels in switchingTheFormEmptiesTheField show.
    void preenche(const QString& contribuinte, const QString& sw, int forma, const QString& assinatura,
                  const QString& codigo) {
        p->EdtCNPJContrib2->setDigits(contribuinte);
        p->EdtCNPJSw->setDigits(sw);
        p->rgAssinatura->setItemIndex(forma);
        p->EdtAssinatura->setText(assinatura);
        p->EdtCodAtiv3->setText(codigo);
    }
};

}  // namespace

class TestPaginaAssocAss : public QObject {
    Q_OBJECT
private slots:
    // The rows follow the order of the checks: taxpayer CNPJ, software house CNPJ, signature file,
    // code length, blank text signature; each row breaks only the first check it means to reach.
    void checksInOrder_data() {
        QTest::addColumn<QString>("contribuinte");
        QTest::addColumn<QString>("sw");
        QTest::addColumn<int>("forma");
        QTest::addColumn<QString>("assinatura");
        QTest::addColumn<QString>("codigo");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focus");
        QTest::addColumn<bool>("codeEmptied");
        const QString naoEncontrado = QStringLiteral("Arquivo especificado não foi encontrado!");
        // The software house is just "1", so a failed taxpayer check must stop before that field
        // is looked at.
        QTest::newRow("taxpayer first") << "11222333000182"
                                        << "1" << 0 << ""
                                        << ""
                                        << "CNPJ Contribuinte inválido."
                                        << "EdtCNPJContrib2" << false;
        QTest::newRow("software house") << kContribuinte << "11111111111111" << 0 << ""
                                        << ""
                                        << "CNPJ Software House inválido."
                                        << "EdtCNPJSw" << false;
        // The code is empty yet the message is about the file, so in file mode the file is checked
        // before the code.
        QTest::newRow("no file, before the code") << kContribuinte << kSoftwareHouse << 1 << "nao-existe.txt"
                                                  << "" << naoEncontrado << "EdtAssinatura" << false;
        // An empty path in file mode gets the same not-found message as a missing file.
        QTest::newRow("empty path") << kContribuinte << kSoftwareHouse << 1 << "" << kCodigo << naoEncontrado
                                    << "EdtAssinatura" << false;
        // " abc1234 " trims to 7 characters; this is the only check that empties the code field.
        QTest::newRow("short code") << kContribuinte << kSoftwareHouse << 0 << ""
                                    << " abc1234 "
                                    << "Código de Ativação deve ter no mínimo 8 caracteres."
                                    << "EdtCodAtiv3" << true;
        // A blank text signature is refused only after the code passed, so its check comes last.
        QTest::newRow("blank signature") << kContribuinte << kSoftwareHouse << 0 << "   " << kCodigo
                                         << "O campo \"Assinatura da Aplic. Comercial\" deve ser preenchido!"
                                         << "EdtAssinatura" << false;
    }
    // After any refused check: one message, focus on the named field, no device call, and neither
    // Assinatura nor CNPJSH stored.
    void checksInOrder() {
        QFETCH(QString, contribuinte);
        QFETCH(QString, sw);
        QFETCH(int, forma);
        QFETCH(QString, assinatura);
        QFETCH(QString, codigo);
        QFETCH(QString, message);
        QFETCH(QString, focus);
        QFETCH(bool, codeEmptied);
        Associacao t;
        t.preenche(contribuinte, sw, forma, assinatura, codigo);
        t.p->BitAssociar->click();
        QCOMPARE(t.fx.prompter.messages(), QStringList{message});
        QCOMPARE(t.focused(), focus);
        // The code field is expected empty when the check empties it, or when the row left it
        // empty to begin with.
        QCOMPARE(t.p->EdtCodAtiv3->text().isEmpty(), codeEmptied || codigo.isEmpty());
        QCOMPARE(t.device->count(), 0);
        QVERIFY(t.w->cds().isNull(QStringLiteral("Assinatura")));
        QVERIFY(t.w->cds().isNull(QStringLiteral("CNPJSH")));
    }

    void textSignatureIsTrimmedSentAndStored() {
        Associacao t;
        // Both the signature and the code carry blanks that must be trimmed before they are sent.
        t.preenche(kContribuinte, kSoftwareHouse, 0, QStringLiteral("  QUJD  "),
                   QStringLiteral(" ") + kCodigo);
        // The device answer is queued before the click; the message shown is built from its code
        // and text.
        t.device->answerWithSession("13000|0000|Assinatura do AC registrada||");
        t.p->BitAssociar->click();
        const RecordingDevice::Call c = t.device->last();
        QCOMPARE(c.function, MfeFunction::AssociarAssinatura);
        QCOMPARE(c.text(0), kCodigo);
        // The second argument is the software house CNPJ followed by the taxpayer CNPJ, 14 + 14 =
        // 28 digits.
        QCOMPARE(c.text(1), kSoftwareHouse + kContribuinte);
        QCOMPARE(c.text(2), QStringLiteral("QUJD"));
        QCOMPARE(t.fx.prompter.messages(), QStringList{QStringLiteral("13000: Assinatura do AC registrada")});
        QCOMPARE(t.w->cds().fieldAsString(QStringLiteral("Assinatura")), QStringLiteral("QUJD"));
        QCOMPARE(t.w->cds().fieldAsString(QStringLiteral("CNPJSH")), kSoftwareHouse);
        QVERIFY(t.w->cds().isNull(QStringLiteral("CNPJContribuinte")));  // never written here
        // The code is written to neither the parameters file, the settings file nor the status
        // panel.
        QVERIFY(!t.everythingKept().contains(kCodigo.toUtf8()));

        // Shown again when the page is opened.
        t.p->EdtCNPJSw->clear();
        t.p->EdtAssinatura->clear();
        control<QPushButton>(*t.w, "BtnAssocAssin")->click();
        QCOMPARE(t.p->EdtCNPJSw->digits(), kSoftwareHouse);
        QCOMPARE(t.p->EdtAssinatura->text(), QStringLiteral("QUJD"));
        // The code is not stored, so the reopened page shows it empty.
        QVERIFY(t.p->EdtCodAtiv3->text().isEmpty());
    }

    void fileSignatureIsTheLinesJoined() {
        Associacao t;
        // CRLF and LF endings are dropped and the lines joined with their own blanks kept; the
        // single byte 0xC7 comes out as Ç in the expected text.
        t.fx.writeFile(QStringLiteral("assinatura.txt"),
                       "  AAAA\r\nBB\xC7"
                       "B\r\nCCCC \n");
        t.preenche(kContribuinte, kSoftwareHouse, 1, QString(), kCodigo);
        // The file dialog's answer is queued before Button3 is clicked, and the chosen path
        // becomes the field's text.
        t.fx.prompter.answerFile(t.fx.path(QStringLiteral("assinatura.txt")));
        QVERIFY(t.p->Button3->isVisibleTo(t.p));
        t.p->Button3->click();
        QCOMPARE(t.p->EdtAssinatura->text(), t.fx.path(QStringLiteral("assinatura.txt")));
        // A refusing answer still shows its message, and the joined signature is stored anyway, as
        // the lines below check.
        t.device->answerWithSession("13003|0000|Assinatura fora do padrao informado||");
        t.p->BitAssociar->click();
        const QString joined = QStringLiteral("  AAAABBÇBCCCC ");
        QCOMPARE(t.device->last().text(2), joined);
        QCOMPARE(t.w->cds().fieldAsString(QStringLiteral("Assinatura")), joined);
        QCOMPARE(t.fx.prompter.messages(),
                 QStringList{QStringLiteral("13003: Assinatura fora do padrao informado")});
    }

    // Changing the form empties the field and switches its label and the Button3 file picker.
    void switchingTheFormEmptiesTheField() {
        Associacao t;
        t.p->EdtAssinatura->setText(QStringLiteral("digitada"));
        t.p->rgAssinatura->setItemIndex(1);
        QVERIFY(t.p->EdtAssinatura->text().isEmpty());
        QCOMPARE(t.p->EdtAssinatura->label()->text(), QStringLiteral("Arquivo"));
        QVERIFY(t.p->Button3->isVisibleTo(t.p));
        t.p->EdtAssinatura->setText(QStringLiteral("arquivo.txt"));
        t.p->rgAssinatura->setItemIndex(0);
        QVERIFY(t.p->EdtAssinatura->text().isEmpty());
        QCOMPARE(t.p->EdtAssinatura->label()->text(), QStringLiteral("Texto"));
        QVERIFY(!t.p->Button3->isVisibleTo(t.p));
        // A cancelled file dialog changes nothing.
        t.p->rgAssinatura->setItemIndex(1);
        t.p->EdtAssinatura->setText(QStringLiteral("antes.txt"));
        // An empty answer stands for a cancelled dialog.
        t.fx.prompter.answerFile(QString());
        t.p->Button3->click();
        QCOMPARE(t.p->EdtAssinatura->text(), QStringLiteral("antes.txt"));
    }

    // The argument /x starts the program with no access mode: nothing is sent and one message
    // appears, yet CNPJSH is already stored, so storing comes before the access check.
    void refusedAccessKeepsWhatWasStored() {
        PageWindow t({QStringLiteral("/x")});
        auto* p = t.w->pagina<PaginaAssocAss>();
        control<QPushButton>(*t.w, "BtnAssocAssin")->click();
        p->EdtCNPJContrib2->setDigits(kContribuinte);
        p->EdtCNPJSw->setDigits(kSoftwareHouse);
        p->EdtAssinatura->setText(QStringLiteral("QUJD"));
        p->EdtCodAtiv3->setText(kCodigo);
        p->BitAssociar->click();
        QCOMPARE(t.device->count(), 0);
        QCOMPARE(t.fx.prompter.messages().size(), 1);
        QCOMPARE(t.w->cds().fieldAsString(QStringLiteral("CNPJSH")), kSoftwareHouse);
    }

    // Expected texts from codigoAvisoEMensagem for raw device answers.
    void resultMessages_data() {
        QTest::addColumn<QString>("response");
        QTest::addColumn<QString>("message");  // "-" for none
        QTest::newRow("no warning") << "1|13000|0000|Assinatura do AC registrada||"
                                    << "13000: Assinatura do AC registrada";
        QTest::newRow("warning in brackets") << "1|13004|0001|Erro de validacao do conteudo||"
                                             << "13004: [0001] Erro de validacao do conteudo";
        // Here the third field is text, not a warning code; it is shown in brackets and the
        // message after it is empty.
        QTest::newRow("exchange gave up waiting") << "1|13098|SAT em processamento. Tente novamente.||"
                                                  << "13098: [SAT em processamento. Tente novamente.] ";
        // An answer that ends after the warning yields nothing, compared here as "-".
        QTest::newRow("ends before the message") << "1|13000|0000"
                                                 << "-";
    }
    void resultMessages() {
        QFETCH(QString, response);
        QFETCH(QString, message);
        // Parses each answer as a Resposta and maps an empty result to "-" for the comparison.
        QCOMPARE(codigoAvisoEMensagem(Resposta(response)).value_or(QStringLiteral("-")), message);
    }
};

QTEST_MAIN(TestPaginaAssocAss)
#include "test_pagina_assoc_ass.moc"
