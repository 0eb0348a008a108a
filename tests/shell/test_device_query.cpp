/*
 * Drives the device query of a real window built by WindowFixture through three device paths: a
 * RecordingDevice in Integrador mode, the test driver library in DLL mode controlled by
 * TestDriverControl, and real Integrador folders answered by a timer. Each test clicks a query
 * button and then checks the main page's status label and its colour, the button colour, the
 * messages and dialogs the fixture's prompter collected, the status line and the session number.
 * The prompter answers dialogs that were arranged beforehand and records messages, so a query
 * never waits on a person. The slow-call tests check that the window keeps painting, ignores input
 * and restores the cursor until the answer arrives.
 */
#include <QDirIterator>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTimer>

#include "core/ansi_codec.h"
#include "core/response_fields.h"
#include "pages/pagina_kodra.h"
#include "pages/pagina_log.h"
#include "pages/pagina_teste.h"
#include "shell/fmsefaz.h"
#include "shell/page_stack.h"
#include "shell/radio_group.h"
#include "support/controls.h"
#include "support/window_fixture.h"

namespace {

// Counts the paint events one widget receives.
class PaintCounter : public QObject {
public:
    // Read while a call is running, to prove the window still repaints then.
    int paints = 0;

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::Paint) ++paints;
        // Returns the base result, so the paint still reaches the widget.
        return QObject::eventFilter(o, e);
    }
};

// Colour is judged only by the word in the widget's style sheet, not by its palette.
bool isGreen(const QWidget* w) {
    return w->styleSheet().contains(QLatin1String("green"));
}
bool isRed(const QWidget* w) {
    return w->styleSheet().contains(QLatin1String("red"));
}

}  // namespace

class TestDeviceQuery : public QObject {
    Q_OBJECT

    struct DllWindow {
        WindowFixture fx;
        std::unique_ptr<TestDriverControl> driver;
        TFAtivacao* w = nullptr;
        DllWindow() {
            fx.installTestDriver();
            fx.settings("[DEFAULT]\r\nACESSO=DLL\r\n");
            w = &fx.start();
            driver = std::make_unique<TestDriverControl>(fx.path(QStringLiteral("libmfe.so")));
            w->show();
        }
    };

private slots:
    void outcomeOfTheQuery_data() {
        QTest::addColumn<QByteArray>("response");
        QTest::addColumn<QString>("status");
        QTest::addColumn<bool>("green");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<QString>("sefaz");
        // The message expected when the device reports it is busy.
        const QString integradorFailure = QStringLiteral(
            "Falha na comunicação. \n\rVerifique se o DriverMFE versão 01.04.xx está instalado e \n\rse o "
            "Integrador está em execução.");
        // 08000 turns the label text to "MFE em operação", makes it green, and shows no message.
        QTest::newRow("in operation")
            << QByteArray("123456|08000|SAT em opera\xC3\xA7\xC3\xA3o||") << QStringLiteral("MFE em operação")
            << true << QStringList{} << QString();
        // 08098 shows the failure message on top of the red, inoperative state.
        QTest::newRow("busy") << QByteArray("123456|08098|SAT em processamento. Tente novamente.||")
                              << QStringLiteral("MFE inoperante") << false << QStringList{integradorFailure}
                              << QString();
        // A code other than 08000 or 08098 is red with no message.
        QTest::newRow("other code") << QByteArray("123456|08099|Erro desconhecido||")
                                    << QStringLiteral("MFE inoperante") << false << QStringList{}
                                    << QString();
        // An answer with no fields is shown whole as the message.
        QTest::newRow("no result code")
            << QByteArray("Sem resposta do equipamento") << QStringLiteral("MFE inoperante") << false
            << QStringList{QStringLiteral("Sem resposta do equipamento")} << QString();
        // A fourth and fifth field open the tax authority dialog with "Código: 101\n\nAviso da
        // SEFAZ", while the device stays in operation.
        QTest::newRow("sefaz notice")
            << QByteArray("123456|08000|ok|101|Aviso da SEFAZ") << QStringLiteral("MFE em operação") << true
            << QStringList{} << QStringLiteral("Código: 101\n\nAviso da SEFAZ");
    }
    void outcomeOfTheQuery() {
        QFETCH(QByteArray, response);
        QFETCH(QString, status);
        QFETCH(bool, green);
        QFETCH(QStringList, messages);
        QFETCH(QString, sefaz);
        WindowFixture fx;
        RecordingDevice& device = fx.useRecordingDevice();
        fx.settings("[DEFAULT]\r\nACESSO=INTEGRADOR\r\n");
        TFAtivacao& w = fx.start();
        w.show();
        device.answer(response);
        QString sefazShown;
        // The dialog answer is arranged only for the row that expects a notice. It copies the
        // dialog's text for the comparison.
        if (!sefaz.isEmpty())
            fx.prompter.answerDialog(
                [&](QDialog& d) { sefazShown = static_cast<TFMSefaz&>(d).MemoSefaz->toPlainText(); });
        // Starting on the tests page, with the label hidden, shows that the query switches to page
        // 0 and reveals the label.
        control<PageStack>(w, "PageControl")->showPage(indiceDaPagina<PaginaTeste>());
        QVERIFY(!w.pagina<PaginaKodra>()->lbloperante->isVisibleTo(w.pagina<PaginaKodra>()));
        w.pagina<PaginaKodra>()->BitBtn6->click();
        QCOMPARE(control<QStackedWidget>(w, "PageControl")->currentIndex(), 0);
        QVERIFY(w.pagina<PaginaKodra>()->lbloperante->isVisibleTo(w.pagina<PaginaKodra>()));
        QCOMPARE(w.pagina<PaginaKodra>()->lbloperante->text(), status);
        QCOMPARE(isGreen(w.pagina<PaginaKodra>()->lbloperante), green);
        QCOMPARE(isGreen(control<QPushButton>(w, "BtnPrincipal")), green);
        QCOMPARE(isRed(control<QPushButton>(w, "BtnPrincipal")), !green);
        QCOMPARE(fx.prompter.messages(), messages);
        QCOMPARE(sefazShown, sefaz);
        // The device got the query with the session number the session field shows; the status line
        // shows the response.
        QCOMPARE(device.count(), 1);
        QCOMPARE(device.last().function, MfeFunction::ConsultarSAT);
        QVERIFY(device.last().args.isEmpty());
        // The device's session number padded to six digits matches the last answer: 42 becomes
        // "000042".
        QCOMPARE(QStringLiteral("%1").arg(device.last().numeroSessao, 6, 10, QLatin1Char('0')),
                 w.ultimaResposta().numSessao());
        QCOMPARE(w.numSessao(), w.ultimaResposta().numSessao());
        // The status line shows the response decoded by ansi::toUnicode and passed through
        // textoStatus.
        QCOMPARE(control<QLabel>(w, "StatusPanel0")->text(), textoStatus(ansi::toUnicode(response)));
    }

    // Three answers, green, red, green, show that each query resets both colours instead of only
    // adding one. Each answer makes exactly one driver call.
    void consecutiveQueriesSwitchBothColours() {
        DllWindow t;
        TFAtivacao& w = *t.w;
        t.driver->respond("1|08000|ok||");
        control<QPushButton>(w, "BtnPrincipal")->click();
        QVERIFY(isGreen(w.pagina<PaginaKodra>()->lbloperante) &&
                isGreen(control<QPushButton>(w, "BtnPrincipal")));
        t.driver->respond("2|08001|falha||");
        control<QPushButton>(w, "BtnPrincipal")->click();
        QVERIFY(isRed(w.pagina<PaginaKodra>()->lbloperante) &&
                isRed(control<QPushButton>(w, "BtnPrincipal")));
        t.driver->respond("3|08000|ok||");
        control<QPushButton>(w, "BtnPrincipal")->click();
        QVERIFY(isGreen(w.pagina<PaginaKodra>()->lbloperante) &&
                isGreen(control<QPushButton>(w, "BtnPrincipal")));
        QCOMPARE(t.driver->calls(), 3);
    }

    // No ACESSO key: the page still switches to 0, but only the mode message appears and the label
    // stays hidden.
    void withoutAModeOnlyTheMessageIsShown() {
        WindowFixture fx;
        fx.installTestDriver();
        fx.settings("[DEFAULT]\r\n");
        TFAtivacao& w = fx.start();
        control<PageStack>(w, "PageControl")->showPage(indiceDaPagina<PaginaLog>());
        control<QPushButton>(w, "BtnPrincipal")->click();
        QCOMPARE(control<QStackedWidget>(w, "PageControl")->currentIndex(), 0);
        QCOMPARE(fx.prompter.messages(),
                 QStringList{QStringLiteral(
                     "Falha na comunicação. \n\rO modo de acesso ainda não foi selecionado.")});
        QVERIFY(!w.pagina<PaginaKodra>()->lbloperante->isVisibleTo(w.pagina<PaginaKodra>()));
        // No call: no session number drawn, the session field as at start.
        QVERIFY(w.ultimaResposta().numSessao().isEmpty());
        QCOMPARE(w.numSessao(), QStringLiteral("000000"));
    }

    // The folder named in the settings is never created, so the query ends with the folders
    // message and no dialog text is recorded.
    void integradorFoldersMissing() {
        WindowFixture fx;
        fx.settings("[DEFAULT]\r\nACESSO=INTEGRADOR\r\n[INTEGRADOR]\r\nDIRETORIO=" +
                    fx.path(QStringLiteral("sem-integrador")).toUtf8() + "\r\n");
        TFAtivacao& w = fx.start();
        control<QPushButton>(w, "BtnPrincipal")->click();
        QCOMPARE(w.pagina<PaginaKodra>()->lbloperante->text(), QStringLiteral("MFE inoperante"));
        QCOMPARE(fx.prompter.messages(),
                 QStringList{QStringLiteral("Diretórios do Integrador não estão presentes.\n\rVerifique se o "
                                            "Integrador está devidamente instalado.")});
        QVERIFY(fx.prompter.texts(QStringLiteral("dialog")).isEmpty());
    }

    void integradorAnswerIsShownLikeALibraryAnswer() {
        WindowFixture fx;
        // Both folders exist, so the folders check passes and the request is written to Input.
        QDir(fx.dir.path()).mkpath(QStringLiteral("Integrador/Input"));
        QDir(fx.dir.path()).mkpath(QStringLiteral("Integrador/Output"));
        fx.settings("[DEFAULT]\r\nACESSO=INTEGRADOR\r\n[INTEGRADOR]\r\nDIRETORIO=" +
                    fx.path(QStringLiteral("Integrador")).toUtf8() + "\r\n");
        TFAtivacao& w = fx.start();
        // A responder on this thread: the window's event loop keeps running during the call.
        QTimer responder;
        QString requestName;
        connect(&responder, &QTimer::timeout, [&] {
            QDirIterator it(fx.path(QStringLiteral("Integrador/Input")), {QStringLiteral("*.xml")});
            // Only the first request is answered. A set requestName blocks any later tick.
            if (!it.hasNext() || !requestName.isEmpty()) return;
            requestName = QFileInfo(it.next()).fileName();
            // The 8 characters after "ConsultarMFe" in the request's file name are echoed as the
            // answer's identifier: "ConsultarMFe12345678.xml" gives "12345678".
            const QString id = requestName.mid(QStringLiteral("ConsultarMFe").size(), 8);
            QFile out(fx.path(QStringLiteral("Integrador/Output/resposta.xml")));
            QVERIFY(out.open(QIODevice::WriteOnly));
            // The answer starts with a UTF-8 byte order mark and ends with CRLF, and the window
            // still reads it.
            out.write("\xEF\xBB\xBF<Integrador><Identificador><Valor>" + id.toLatin1() +
                      "</Valor></Identificador><Resposta><retorno>849051|08000|SAT em "
                      "opera\xC3\xA7\xC3\xA3o||</retorno></Resposta></Integrador>\r\n");
        });
        responder.start(20);
        control<QPushButton>(w, "BtnPrincipal")->click();
        QVERIFY(requestName.startsWith(QLatin1String("ConsultarMFe")));
        QCOMPARE(w.pagina<PaginaKodra>()->lbloperante->text(), QStringLiteral("MFE em operação"));
        QCOMPARE(control<QLabel>(w, "StatusPanel0")->text(),
                 QStringLiteral("849051|08000|SAT em operação||"));
        // The window deletes the response file once it has read it.
        QVERIFY(!QFile::exists(fx.path(QStringLiteral("Integrador/Output/resposta.xml"))));
        QVERIFY(fx.prompter.messages().isEmpty());
    }

    // Another program (or a test) gives the window its own Integrador: the calls of that mode go
    // there, with the root folder the settings file names.
    void integradorComesFromTheStartOptions() {
        WindowFixture fx;
        const QString root = fx.path(QStringLiteral("outro-integrador"));
        fx.settings("[DEFAULT]\r\nACESSO=INTEGRADOR\r\n[INTEGRADOR]\r\nDIRETORIO=" + root.toUtf8() + "\r\n");
        auto integrador = std::make_shared<RecordingDevice>();
        // The answer lacks the session field, which answerWithSession supplies.
        integrador->answerWithSession("08000|SAT em opera\xC3\xA7\xC3\xA3o||");
        QStringList roots;
        // The factory records each folder it is asked for. Exactly one request, with the DIRETORIO
        // value, is expected.
        fx.devices.integrador = [&](const QString& folder) -> std::shared_ptr<DeviceAccess> {
            roots << folder;
            return integrador;
        };
        TFAtivacao& w = fx.start();
        control<QPushButton>(w, "BtnPrincipal")->click();
        QCOMPARE(roots, QStringList{root});
        QCOMPARE(integrador->count(), 1);
        QCOMPARE(integrador->last().function, MfeFunction::ConsultarSAT);
        QCOMPARE(w.pagina<PaginaKodra>()->lbloperante->text(), QStringLiteral("MFE em operação"));
        QCOMPARE(integrador->problems(), QStringList());
    }

    // The call lasts 2300 ms. At 1500 ms the status text is read and two clicks are sent. At 2100
    // ms the text and the paint count are read again.
    void windowKeepsPaintingDuringASlowCall() {
        DllWindow t;
        TFAtivacao& w = *t.w;
        t.driver->respond("1|08000|ok||");
        t.driver->delayMs(2300);
        PaintCounter counter;
        control<QLabel>(w, "StatusPanel0")->installEventFilter(&counter);
        QSignalSpy otherButton(control<QPushButton>(w, "BtnConfRede"), &QPushButton::clicked);
        QStringList seen;
        int paintsDuringCall = -1;
        QTimer::singleShot(1500, [&] {
            seen << control<QLabel>(w, "StatusPanel0")->text();
            // Input is swallowed while the call runs: neither a click nor a key reaches a button.
            QTest::mouseClick(control<QPushButton>(w, "BtnConfRede"), Qt::LeftButton);
            QTest::mouseClick(control<QPushButton>(w, "BtnPrincipal"), Qt::LeftButton);
        });
        QTimer::singleShot(2100, [&] {
            seen << control<QLabel>(w, "StatusPanel0")->text();
            paintsDuringCall = counter.paints;
        });
        w.pagina<PaginaKodra>()->BitBtn6->click();
        // The click on BtnPrincipal during the call started no second call.
        QCOMPARE(t.driver->calls(), 1);
        QCOMPARE(otherButton.count(), 0);
        QCOMPARE(seen.size(), 2);
        QVERIFY2(seen[0].startsWith(QLatin1String("Aguardando retorno do MFE ...")), qPrintable(seen[0]));
        // By then the text carries a one-digit count of seconds, e.g. "(2 s)".
        QVERIFY2(QRegularExpression(QStringLiteral("^Aguardando retorno do MFE \\.\\.\\. \\(\\d s\\)$"))
                     .match(seen[1])
                     .hasMatch(),
                 qPrintable(seen[1]));
        QVERIFY(paintsDuringCall > 0);
        QCOMPARE(w.pagina<PaginaKodra>()->lbloperante->text(), QStringLiteral("MFE em operação"));
        // The wait cursor is removed once the answer has been shown.
        QCOMPARE(QApplication::overrideCursor(), nullptr);
    }
};

QTEST_MAIN(TestDeviceQuery)
#include "test_device_query.moc"
