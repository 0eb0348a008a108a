// The activation page: its checks in order, what it stores, what it sends and what it shows.
#include <QComboBox>
#include <QLabel>
#include <QPushButton>

#include "core/parametros_dataset.h"
#include "core/resposta.h"
#include "operations/ativacao.h"
#include "page_window.h"
#include "pages/pagina_ativacao.h"
#include "shell/labelled_edit.h"
#include "shell/masked_edit.h"
#include "shell/notice_memo.h"
#include "shell/radio_group.h"
#include "support/controls.h"

namespace {

// A taxpayer CNPJ that passes the check digits.
const QString kCnpj = QStringLiteral("11222333000181");
const QString kCurto = QStringLiteral("Código de Ativação deve ter no mínimo 8 caracteres.");
// The confirmation text has to match exactly, including its \n\r pairs.
const QString kConfirmacao = QStringLiteral(
    "Por favor aguarde.\n\rEsta função pode demorar alguns minutos.\n\n\rClique OK para continuar.");

// Takes the page pointer, then opens the activation page through its main-window button.
struct Ativacao : PageWindow {
    PaginaAtivacao* p;
    Ativacao() : p(w->pagina<PaginaAtivacao>()) { control<QPushButton>(*w, "BtnAtivacao")->click(); }
    // uf is the cbo index; -1 leaves no state selected.
    void preenche(const QString& codigo, const QString& conf, const QString& cnpj, int uf) {
        p->EdtCodAtiv2->setText(codigo);
        p->EdtCodAtiv2Conf->setText(conf);
        p->EdtCNPJContrib->setDigits(cnpj);
        p->cbo->setCurrentIndex(uf);
    }
};

}  // namespace

class TestPaginaAtivacao : public QObject {
    Q_OBJECT
private slots:
    // What the page shows right after opening: focus, disabled certificate choice, caption, length
    // and echo limits, the warning memo.
    void pageAsOpened() {
        Ativacao t;
        QCOMPARE(control<QStackedWidget>(*t.w, "PageControl")->currentIndex(),
                 indiceDaPagina<PaginaAtivacao>());
        QCOMPARE(t.focused(), QStringLiteral("EdtCodAtiv2"));
        QVERIFY(!t.p->rgTipoCert->isEnabled());
        QCOMPARE(t.p->rgTipoCert->itemIndex(), 0);
        QCOMPARE(t.p->BtnAtivar->text(), QStringLiteral("&Ativar"));
        QCOMPARE(t.p->EdtCodAtiv2->maxLength(), 32);
        QCOMPARE(t.p->EdtCodAtiv2Conf->echoMode(), QLineEdit::Password);
        QCOMPARE(t.p->cbo->currentIndex(), -1);  // "-1" after a first start
        QVERIFY(t.p->Memo3->toPlainText().contains(
            QStringLiteral("ESTA FUNÇÃO DEVE SER USADA APENAS ENQUANTO O MFE NÃO ESTIVER ATIVADO.")));
        QCOMPARE(t.p->Memo3->focusPolicy(), Qt::NoFocus);
    }

    // Rows follow the order of the checks: code length, confirmation length, equality, CNPJ,
    // state. A row names the fields emptied and where focus lands.
    void checksInOrder_data() {
        QTest::addColumn<QString>("codigo");
        QTest::addColumn<QString>("conf");
        QTest::addColumn<QString>("cnpj");
        QTest::addColumn<int>("uf");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QStringList>("emptied");
        QTest::addColumn<QString>("focus");
        const QString erroConf = QStringLiteral("Erro na confirmação do Código de Ativação.");
        const QStringList ambos{QStringLiteral("EdtCodAtiv2"), QStringLiteral("EdtCodAtiv2Conf")};
        // Trimmed, "  abc1234 \t" has 7 characters; only the code field is emptied and focused.
        QTest::newRow("code of 7 inside blanks")
            << "  abc1234 \t"
            << "abcdefgh" << kCnpj << 5 << kCurto << QStringList{"EdtCodAtiv2"} << "EdtCodAtiv2";
        // A 7-character confirmation empties only itself and takes the focus.
        QTest::newRow("short confirmation")
            << "abcdefgh"
            << "abcdefg" << kCnpj << 5 << kCurto << QStringList{"EdtCodAtiv2Conf"} << "EdtCodAtiv2Conf";
        // The comparison is case-sensitive; both fields are emptied and focus returns to the
        // first.
        QTest::newRow("case differs") << "abcdefgh"
                                      << "ABCDEFGH" << kCnpj << 5 << erroConf << ambos << "EdtCodAtiv2";
        // A CNPJ of fourteen equal digits is refused and no code field is emptied.
        QTest::newRow("equal digits")
            << "abcdefgh"
            << "abcdefgh"
            << "11111111111111" << 5 << QStringLiteral("CNPJ inválido.") << QStringList{} << "EdtCNPJContrib";
        // The state is also missing here, yet the CNPJ message comes first, so the CNPJ is checked
        // before the state.
        QTest::newRow("wrong check digit, before the state")
            << "abcdefgh"
            << "abcdefgh"
            << "11222333000182" << -1 << QStringLiteral("CNPJ inválido.") << QStringList{}
            << "EdtCNPJContrib";
        QTest::newRow("no state") << "abcdefgh"
                                  << "abcdefgh" << kCnpj << -1 << QStringLiteral("UF inválida.")
                                  << QStringList{} << "cbo";
    }
    // On any refused check nothing is sent, no CNPJ is stored and the stored state stays "-1".
    void checksInOrder() {
        QFETCH(QString, codigo);
        QFETCH(QString, conf);
        QFETCH(QString, cnpj);
        QFETCH(int, uf);
        QFETCH(QString, message);
        QFETCH(QStringList, emptied);
        QFETCH(QString, focus);
        Ativacao t;
        t.preenche(codigo, conf, cnpj, uf);
        t.p->BtnAtivar->click();
        QCOMPARE(t.fx.prompter.messages(), QStringList{message});
        QCOMPARE(t.focused(), focus);
        QCOMPARE(t.p->EdtCodAtiv2->text().isEmpty(), emptied.contains(QStringLiteral("EdtCodAtiv2")));
        QCOMPARE(t.p->EdtCodAtiv2Conf->text().isEmpty(), emptied.contains(QStringLiteral("EdtCodAtiv2Conf")));
        QCOMPARE(t.device->count(), 0);
        QVERIFY(t.w->cds().isNull(QStringLiteral("CNPJContribuinte")));
        QCOMPARE(t.w->cds().fieldAsString(QStringLiteral("uf")), QStringLiteral("-1"));
    }

    // The state's place in the list is stored, its IBGE code is sent; the code goes trimmed.
    void storesIndexSendsIbgeCode_data() {
        QTest::addColumn<int>("uf");
        QTest::addColumn<int>("cUF");
        QTest::newRow("CE") << 5 << 23;
        QTest::newRow("AC") << 0 << 12;
        QTest::newRow("TO") << 26 << 17;
    }
    // The code goes trimmed, the first argument is 1 although index 2 was chosen, the confirmation
    // comes first, and 04000 shows the page's own text rather than the device's.
    void storesIndexSendsIbgeCode() {
        QFETCH(int, uf);
        QFETCH(int, cUF);
        Ativacao t;
        const QString codigo = QStringLiteral("Cod-8chr");
        t.preenche(codigo + QLatin1Char(' '), codigo, kCnpj, uf);
        t.p->rgTipoCert->setItemIndex(2);  // whatever was chosen before, activation goes as AC-SEFAZ
        t.fx.prompter.answerConfirm(true);
        // The device answer is queued before the click.
        t.device->answerWithSession("04000|Ativado corretamente|||CSR");
        t.p->BtnAtivar->click();
        QCOMPARE(t.fx.prompter.texts(QStringLiteral("confirm")), QStringList{kConfirmacao});
        QCOMPARE(t.fx.prompter.messages(),
                 QStringList{
                     QStringLiteral("MFE Ativado corretamente, faltando associá-lo ao Aplic. Comercial.")});
        const RecordingDevice::Call c = t.device->last();
        QCOMPARE(c.function, MfeFunction::AtivarSAT);
        QCOMPARE(c.integer(0), 1);
        QCOMPARE(c.text(1), codigo);
        QCOMPARE(c.text(2), kCnpj);
        QCOMPARE(c.integer(3), cUF);
        // The caption reads &Ativar after the send, although rgTipoCert was left at index 2.
        QCOMPARE(t.p->BtnAtivar->text(), QStringLiteral("&Ativar"));
        QCOMPARE(t.w->cds().fieldAsString(QStringLiteral("UF")), QString::number(uf));
        QCOMPARE(t.w->cds().fieldAsString(QStringLiteral("CNPJContribuinte")), kCnpj);
        QVERIFY(!t.everythingKept().contains(codigo.toUtf8()));

        // Shown again at the next opening, and after a new start of the program.
        t.p->cbo->setCurrentIndex(-1);
        t.p->EdtCNPJContrib->clear();
        control<QPushButton>(*t.w, "BtnAtivacao")->click();
        QCOMPARE(t.p->cbo->currentIndex(), uf);
        QCOMPARE(t.p->EdtCNPJContrib->digits(), kCnpj);
        QVERIFY(t.p->EdtCodAtiv2->text().isEmpty());
        // The window is destroyed and started again; the state and CNPJ still come back, so they
        // are kept outside the window.
        t.fx.window.reset();
        TFAtivacao& again = t.fx.start();
        control<QPushButton>(again, "BtnAtivacao")->click();
        QCOMPARE(again.pagina<PaginaAtivacao>()->cbo->currentIndex(), uf);
        QCOMPARE(again.pagina<PaginaAtivacao>()->EdtCNPJContrib->digits(), kCnpj);
    }

    // Refusing the confirmation sends nothing and shows nothing, empties both code fields and
    // focuses the first, yet the state and CNPJ are already saved, so saving comes before the
    // confirmation.
    void cancelKeepsTaxpayerAndSendsNothing() {
        Ativacao t;
        t.preenche(QStringLiteral("abcdefgh"), QStringLiteral("abcdefgh"), kCnpj, 25);
        t.fx.prompter.answerConfirm(false);
        t.p->BtnAtivar->click();
        QCOMPARE(t.device->count(), 0);
        QVERIFY(t.fx.prompter.messages().isEmpty());
        QVERIFY(t.p->EdtCodAtiv2->text().isEmpty() && t.p->EdtCodAtiv2Conf->text().isEmpty());
        QCOMPARE(t.focused(), QStringLiteral("EdtCodAtiv2"));
        QCOMPARE(t.w->cds().fieldAsString(QStringLiteral("UF")), QStringLiteral("25"));
        QVERIFY(t.fx.readFile(QStringLiteral("Parametros.xml")).contains(kCnpj.toLatin1()));
    }

    // A parameters file that cannot be written is reported; the activation goes on.
    void unwritableParametersAreReported() {
        Ativacao t;
        // A directory in the place of the parameters file makes writing it fail.
        QVERIFY(QFile::remove(t.fx.path(QStringLiteral("Parametros.xml"))));
        QVERIFY(QDir(t.fx.dir.path()).mkdir(QStringLiteral("Parametros.xml")));
        t.preenche(QStringLiteral("abcdefgh"), QStringLiteral("abcdefgh"), kCnpj, 25);
        t.fx.prompter.answerConfirm(false);
        t.p->BtnAtivar->click();
        // One message reports the failed write, and the confirmation is still asked afterwards.
        QCOMPARE(t.fx.prompter.messages().size(), 1);
        QCOMPARE(t.fx.prompter.texts(QStringLiteral("confirm")), QStringList{kConfirmacao});
        QCOMPARE(t.w->cds().fieldAsString(QStringLiteral("UF")), QStringLiteral("25"));
    }

    // 32 characters is the field's maxLength and goes through whole.
    void acceptsThirtyTwoCharacters() {
        Ativacao t;
        const QString codigo(32, QLatin1Char('x'));
        t.preenche(codigo, codigo, kCnpj, 25);
        t.fx.prompter.answerConfirm(true);
        t.device->answerWithSession("04003|SAT ja ativado||");
        t.p->BtnAtivar->click();
        QCOMPARE(t.device->last().text(1), codigo);
        // For 04003 the device's text is shown alone, without the code in front.
        QCOMPARE(t.fx.prompter.messages(), QStringList{QStringLiteral("SAT ja ativado")});
    }

    // No mode is selected, so after the confirmation only the communication message appears.
    void refusedAccessSendsNothing() {
        PageWindow t({QStringLiteral("/x")});  // a start with an argument selects no mode
        auto* p = t.w->pagina<PaginaAtivacao>();
        control<QPushButton>(*t.w, "BtnAtivacao")->click();
        p->EdtCodAtiv2->setText(QStringLiteral("abcdefgh"));
        p->EdtCodAtiv2Conf->setText(QStringLiteral("abcdefgh"));
        p->EdtCNPJContrib->setDigits(kCnpj);
        p->cbo->setCurrentIndex(1);
        t.fx.prompter.answerConfirm(true);
        p->BtnAtivar->click();
        QCOMPARE(t.device->count(), 0);
        QCOMPARE(t.fx.prompter.messages(),
                 QStringList{QStringLiteral(
                     "Falha na comunicação. \n\rO modo de acesso ainda não foi selecionado.")});
    }

    // Expected texts from mensagemAtivacao; the second argument is used for 04098.
    void resultMessages_data() {
        QTest::addColumn<QString>("response");
        QTest::addColumn<QString>("message");  // "-" for none
        QTest::newRow("activated")
            << "1|04000|Ativado corretamente|||CSR"
            << QStringLiteral("MFE Ativado corretamente, faltando associá-lo ao Aplic. Comercial.");
        QTest::newRow("busy") << "1|04098|SAT em processamento. Tente novamente.||"
                              << "FALHA";
        // The two Latin-1 characters after "n" are the UTF-8 bytes of ã, so the shown text has ã.
        QTest::newRow("refused, the device's text re-read as UTF-8")
            << QString::fromLatin1("1|04002|SEFAZ n\xC3\xA3o reconhece||")
            << QStringLiteral("SEFAZ não reconhece");
        // A code with no message, or a single field, yields nothing, compared here as "-".
        QTest::newRow("code without message") << "1|04003"
                                              << "-";
        QTest::newRow("single field") << "Diretórios do Integrador não estão presentes."
                                      << "-";
    }
    void resultMessages() {
        QFETCH(QString, response);
        QFETCH(QString, message);
        // FALHA marks where the fallback text appears, as in the busy row.
        const auto shown = mensagemAtivacao(Resposta(response), QStringLiteral("FALHA"));
        QCOMPARE(shown.value_or(QStringLiteral("-")), message);
    }

    // Index 1 turns the button into &Gerar CSR, index 0 back to &Ativar.
    void certificateTypeCaption() {
        Ativacao t;
        t.p->rgTipoCert->setItemIndex(1);
        QCOMPARE(t.p->BtnAtivar->text(), QStringLiteral("&Gerar CSR"));
        t.p->rgTipoCert->setItemIndex(0);
        QCOMPARE(t.p->BtnAtivar->text(), QStringLiteral("&Ativar"));
    }
};

QTEST_MAIN(TestPaginaAtivacao)
#include "test_pagina_ativacao.moc"
