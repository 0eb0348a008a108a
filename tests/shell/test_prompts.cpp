/*
 * Checks the small prompts and helpers the main window relies on: the activation code prompt,
 * reading a user file, and the masked edit. Each prompt test starts a window through the fixture
 * and scripts the dialog with answerDialog before the call that shows it, because that call blocks
 * until the dialog closes. The callback types into the dialog and then confirms it or closes it.
 */
#include <QLineEdit>
#include <QPushButton>

#include "shell/arquivos_usuario.h"
#include "shell/fvalida.h"
#include "shell/masked_edit.h"
#include "support/window_fixture.h"

class TestPrompts : public QObject {
    Q_OBJECT
private slots:
    void codePromptTrimsTheCode() {
        WindowFixture fx;
        TFAtivacao& w = fx.start({QStringLiteral("/x")});
        // The field starts empty and hidden, and holds at most 32 characters; the spaces and tab
        // typed around the code are there to be cut.
        fx.prompter.answerDialog([](QDialog& d) {
            auto& prompt = static_cast<TFValida&>(d);
            QVERIFY(prompt.EdtCodigo->text().isEmpty());
            QCOMPARE(prompt.EdtCodigo->echoMode(), QLineEdit::Password);
            QCOMPARE(prompt.EdtCodigo->maxLength(), 32);
            prompt.EdtCodigo->setText(QStringLiteral("  \t12345678  "));
            prompt.BtnTrocarCod->click();
        });
        const std::optional<QString> codigo = w.pedeCodigoAtivacao();
        QVERIFY(codigo.has_value());
        QCOMPARE(*codigo, QStringLiteral("12345678"));
        // The dialog stays a child of the window after it closes, so its own codigo() can be
        // compared with what the call returned.
        QCOMPARE(w.findChild<TFValida*>()->codigo(), codigo);
        QCOMPARE(fx.prompter.shown().last().title, QStringLiteral("MFE - KODRA (Valida Cód. Ativação)"));
        QVERIFY(fx.prompter.problems().isEmpty());
    }

    void closingThePromptCancelsEvenWithACodeTyped() {
        WindowFixture fx;
        TFAtivacao& w = fx.start({QStringLiteral("/x")});
        // A code confirmed at an earlier showing does not come back.
        fx.prompter.answerDialog([](QDialog& d) {
            auto& prompt = static_cast<TFValida&>(d);
            prompt.EdtCodigo->setText(QStringLiteral("antigo12"));
            prompt.BtnTrocarCod->click();
        });
        QCOMPARE(w.pedeCodigoAtivacao(), std::optional<QString>(QStringLiteral("antigo12")));
        // Closed rather than confirmed: the typed code is dropped both from the call's result and
        // from the dialog's codigo().
        fx.prompter.answerDialog([](QDialog& d) {
            static_cast<TFValida&>(d).EdtCodigo->setText(QStringLiteral("12345678"));
            d.close();
        });
        QVERIFY(!w.pedeCodigoAtivacao().has_value());
        QVERIFY(!w.findChild<TFValida*>()->codigo().has_value());
    }

    void leArquivoReportsMissingFiles() {
        WindowFixture fx;
        fx.start({QStringLiteral("/x")});
        // CRLF and LF line ends are both dropped and the lines joined with nothing between them;
        // the non-ASCII byte passes through unchanged.
        fx.writeFile(QStringLiteral("tres.txt"), "um\r\ndois\nt\xEAs\r\n");
        QCOMPARE(LeArquivo(fx.prompter, fx.path(QStringLiteral("tres.txt"))), QByteArray("umdoist\xEAs"));
        QVERIFY(fx.prompter.messages().isEmpty());
        const QString missing = fx.path(QStringLiteral("nada.txt"));
        QCOMPARE(LeArquivo(fx.prompter, missing), QByteArray());
        QCOMPARE(fx.prompter.messages(),
                 QStringList{QStringLiteral("Arquivo: ") + missing + QStringLiteral(" não foi encontrado!")});
    }

    void maskedEditValueIsTheDigitsAlone() {
        MaskedEdit edit{QString::fromLatin1(kCnpjMask)};
        edit.setDigits(QStringLiteral("12345678000195"));
        QCOMPARE(edit.text(), QStringLiteral("12.345.678/0001-95"));
        QCOMPARE(edit.digits(), QStringLiteral("12345678000195"));
        edit.clear();
        QCOMPARE(edit.digits(), QString());
    }
};

QTEST_MAIN(TestPrompts)
#include "test_prompts.moc"
