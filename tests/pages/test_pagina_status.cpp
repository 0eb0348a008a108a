// The status page in both layouts, against a recording device.
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QTextBlock>

#include "code_prompt.h"
#include "core/codigo_ativacao.h"
#include "core/status_listing.h"
#include "pages/pagina_status.h"
#include "shell/fixed_pitch_memo.h"
#include "support/controls.h"
#include "support/window_fixture.h"

namespace {

// Settings that pick the Integrador access mode; the MFE layout needs a chosen mode.
const QByteArray kIntegrador = "[DEFAULT]\r\nACESSO=INTEGRADOR\r\n";
// Eight characters, the shortest code accepted.
const QString kCodigo = QStringLiteral("12345678");

}  // namespace

// Drives the status page through both buttons, checking title, memo, messages, masking and the
// listing's bounds.
class TestPaginaStatus : public QObject {
    Q_OBJECT
private slots:
    void outcome_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("code");       // null: the prompt is closed
        QTest::addColumn<QByteArray>("answer");  // empty: no device call expected
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<QString>("memo");
        QTest::addColumn<bool>("codeKept");
        // Messages checked only by their text, shared by both layouts.
        const QString inval = QStringLiteral("Código de Ativação inválido");
        const QString desconhecido = QStringLiteral("Erro desconhecido");
        const QString falha = QStringLiteral("<falha>");  // the access mode's failure message
        // The memo after a listed answer: a line with a single space, then the serial number, the
        // fifth field of the answer, under its dotted label.
        const QString serie = QStringLiteral(" \n Número de Série ............ 900004019");
        for (const char* b : {"BitBtnStatus", "BitBtnStatusMFE"}) {
            const QString button = QLatin1String(b);
            const bool mfe = button.endsWith(QLatin1String("MFE"));
            // On failure after a call, the MFE layout leaves a single space in the memo, while the
            // SAT layout leaves it empty.
            const QString blank = mfe ? QStringLiteral(" ") : QString();
            auto row = [&](const char* name) -> QTestData& {
                return QTest::newRow(qPrintable(button + QLatin1Char(' ') + QLatin1String(name)));
            };
            row("prompt closed") << button << QString() << QByteArray() << QStringList{} << QString()
                                 << false;
            // " 1234567 " trims to seven characters: refused before any call, yet the code is
            // kept.
            row("short code") << button << QStringLiteral(" 1234567 ") << QByteArray()
                              << QStringList{msgNovoCodigoCurto()} << QString() << true;
            // 10001 drops the kept code.
            row("invalid code") << button << kCodigo << QByteArray("10001|Codigo invalido|||")
                                << QStringList{inval} << blank << false;
            row("busy") << button << kCodigo << QByteArray("10098|SAT ocupado|||") << QStringList{falha}
                        << blank << false;
            row("unknown error") << button << kCodigo << QByteArray("10099|Erro|||")
                                 << QStringList{desconhecido} << blank << false;
            // Any other code shows no message and keeps the code.
            row("other code") << button << kCodigo << QByteArray("10002|Outro|||") << QStringList{} << blank
                              << true;
            row("listed") << button << kCodigo << QByteArray("10000|Resposta com Sucesso|||900004019")
                          << QStringList{} << serie << true;
        }
    }
    void outcome() {
        QFETCH(QString, button);
        QFETCH(QString, code);
        QFETCH(QByteArray, answer);
        QFETCH(QStringList, messages);
        QFETCH(QString, memo);
        QFETCH(bool, codeKept);
        WindowFixture fx;
        fx.settings(kIntegrador);
        RecordingDevice& device = fx.useRecordingDevice();
        if (!answer.isEmpty()) device.answerWithSession(answer);
        TFAtivacao& w = fx.start();
        auto* page = w.pagina<PaginaStatus>();
        // Earlier text proves the memo is reset on every outcome.
        page->MemoStatus->setPlainText(QStringLiteral("anterior"));
        // Queued before the click, which is what opens the prompt.
        answerCodePrompt(fx.prompter, code);

        w.findChild<QPushButton*>(button)->click();

        QCOMPARE(control<QStackedWidget>(w, "PageControl")->currentIndex(), indiceDaPagina<PaginaStatus>());
        const bool mfe = button.endsWith(QLatin1String("MFE"));
        QCOMPARE(page->titleBar()->text(),
                 mfe ? QStringLiteral("STATUS OPERACIONAL MFE") : QStringLiteral("STATUS OPERACIONAL"));
        // The placeholder becomes the window's failure message for its access mode.
        for (QString& m : messages)
            if (m == QLatin1String("<falha>")) m = w.msgFalhaComunicacao();
        QCOMPARE(fx.prompter.messages(), messages);
        QCOMPARE(page->MemoStatus->toPlainText(), memo);
        // The memo stays visible on every outcome, failures included.
        QVERIFY(page->MemoStatus->isVisibleTo(page));
        QCOMPARE(device.count(), answer.isEmpty() ? 0 : 1);
        if (!answer.isEmpty()) {
            // Each layout calls its own function, with the code as the first argument.
            QCOMPARE(device.last().function, mfe ? MfeFunction::ConsultarStatusOperacionalMFE
                                                 : MfeFunction::ConsultarStatusOperacional);
            QCOMPARE(device.last().text(0), kCodigo);
        }
        QCOMPARE(page->codigo().isEmpty(), !codeKept);
    }

    // The Wi-Fi, PPPoE and proxy passwords the device returns in its network configurations, and the
    // code typed for the run when the device echoes it, are shown masked: in the memo and in the
    // status line with the raw answer.
    void segredosMascarados() {
        WindowFixture fx;
        fx.settings(kIntegrador);
        RecordingDevice& device = fx.useRecordingDevice();
        // Forty fields after the session, each "0" unless set below.
        QStringList campos(40, QStringLiteral("0"));  // after the session
        campos[0] = QStringLiteral("10000");
        // The message echoes the code typed in the prompt, so the code must be masked as well.
        campos[1] = QStringLiteral("Resposta com Sucesso ") + kCodigo;
        campos[2] = campos[3] = QString();
        campos[4] = QStringLiteral("900004019");
        // Field 32 holds the network configuration with the three passwords.
        campos[32] = QStringLiteral(
            "<config><tipoInter>WIFI</tipoInter><SSID>loja</SSID><codigo>W1F1K3Y</codigo><tipoLan>PPPOE"
            "</tipoLan><senha>PPP0ES3NHA</senha><proxy_senha>PR0XYS3NHA</proxy_senha></config>");
        device.answerWithSession(campos.join(QLatin1Char('|')).toUtf8());
        TFAtivacao& w = fx.start();
        auto* page = w.pagina<PaginaStatus>();
        answerCodePrompt(fx.prompter, kCodigo);
        // Calls the slot directly, as the MFE button would.
        page->BitBtnStatusMFEClick();
        QCOMPARE(device.count(), 1);
        const QString memo = page->MemoStatus->toPlainText();
        // The status line shows the raw answer, so masking must reach it too.
        const QString status = control<QLabel>(w, "StatusPanel0")->text();
        for (const QString& segredo : {QStringLiteral("W1F1K3Y"), QStringLiteral("PPP0ES3NHA"),
                                       QStringLiteral("PR0XYS3NHA"), kCodigo}) {
            QVERIFY2(!memo.contains(segredo), qPrintable(memo));
            QVERIFY2(!status.contains(segredo), qPrintable(status));
        }
        // Elements that hold no secret are left as they are.
        QVERIFY(memo.contains(QStringLiteral("<SSID>loja</SSID>")));
        // The secret's content becomes four bullets, and its tags stay.
        QVERIFY(memo.contains(QStringLiteral("<codigo>••••</codigo>")));
        QVERIFY(memo.contains(QStringLiteral("<proxy_senha>••••</proxy_senha>")));
        QVERIFY(status.contains(QStringLiteral("Resposta com Sucesso ••••")));
    }

    // The SAT layout goes without the access check, so it works where no access mode is chosen;
    // the MFE layout does not.
    void withoutAnAccessMode() {
        WindowFixture fx;
        fx.settings("[DEFAULT]\r\n");
        RecordingDevice& device = fx.useRecordingDevice();
        // One answer only: the MFE call below must not use it.
        device.answerWithSession("10000|Resposta com Sucesso|||900004019");
        TFAtivacao& w = fx.start();
        auto* page = w.pagina<PaginaStatus>();
        answerCodePrompt(fx.prompter, kCodigo);
        // The SAT layout sends and lists without any access mode.
        page->BitBtnStatusClick();
        QVERIFY(page->MemoStatus->toPlainText().contains(QLatin1String("900004019")));

        answerCodePrompt(fx.prompter, kCodigo);
        // The MFE layout is refused by the access check: a message, an empty memo, no second call.
        page->BitBtnStatusMFEClick();
        QCOMPARE(fx.prompter.messages(),
                 QStringList{QStringLiteral(
                     "Falha na comunicação. \n\rO modo de acesso ainda não foi selecionado.")});
        QCOMPARE(page->MemoStatus->toPlainText(), QString());
        QVERIFY(page->MemoStatus->isVisibleTo(page));
        QCOMPARE(device.count(), 1);
    }

    // An answer of "123|10000|ok" and a million separators: the page lists the labelled fields and
    // one line for the rest, in both layouts, and returns (it once filled the memo with a million
    // blank lines).
    void millionEmptyFields_data() {
        QTest::addColumn<QString>("button");
        QTest::newRow("SAT layout") << QStringLiteral("BitBtnStatus");
        QTest::newRow("MFE layout") << QStringLiteral("BitBtnStatusMFE");
    }
    void millionEmptyFields() {
        QFETCH(QString, button);
        WindowFixture fx;
        fx.settings(kIntegrador);
        RecordingDevice& device = fx.useRecordingDevice();
        // answer() takes the text as given, so "123" is the session field; 1,000,002 fields follow
        // it: 10000, ok and a million empty ones.
        device.answer(QByteArray("123|10000|ok") + QByteArray(1000000, '|'));
        TFAtivacao& w = fx.start();
        auto* page = w.pagina<PaginaStatus>();
        answerCodePrompt(fx.prompter, kCodigo);
        w.findChild<QPushButton*>(button)->click();
        QCOMPARE(device.count(), 1);
        // Bounded listing: the labelled fields and a capped number of unlabelled ones, not a line
        // per field.
        QVERIFY(page->MemoStatus->document()->blockCount() < 200);
        // The count left out: 1,000,002 fields less 58 and less the kMaxCamposSemRotulo that are
        // listed.
        QCOMPARE(page->MemoStatus->document()->lastBlock().text(),
                 QStringLiteral(" (mais %1 campos sem rótulo, não listados)")
                     .arg(1000002 - 58 - kMaxCamposSemRotulo));
    }
};

QTEST_MAIN(TestPaginaStatus)
#include "test_pagina_status.moc"
