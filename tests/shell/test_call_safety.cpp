// One device call at a time, on one thread, and a window that neither freezes nor loses its state.
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QStatusBar>
#include <QThread>
#include <QTimer>
#include <stdexcept>

#include "pages/pagina_kodra.h"
#include "shell/call_sequence.h"
#include "shell/radio_group.h"
#include "support/window_fixture.h"
#include "support/controls.h"

namespace {

void accessibilityPress(QWidget* w) {
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(w);
    QVERIFY(iface && iface->actionInterface());
    iface->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
}

QByteArray slowly(const QByteArray& answer, int ms) {
    QThread::msleep(ms);
    return answer;
}

}  // namespace

class TestCallSafety : public QObject {
    Q_OBJECT
private slots:
    // Presses that bypass the mouse (accessibility, code) and a change of access mode while a call
    // runs: nothing else is called, and the library the call uses stays loaded.
    void nothingOverlapsARunningCall() {
        WindowFixture fx;
        fx.installTestDriver();
        fx.settings("[DEFAULT]\r\nACESSO=DLL\r\n");
        TFAtivacao& w = fx.start();
        TestDriverControl driver(fx.path(QStringLiteral("libmfe.so")));
        w.show();
        driver.respond("1|08000|ok||");
        driver.delayMs(800);
        bool pressedDuringCall = false;
        QTimer::singleShot(200, [&] {
            pressedDuringCall = w.calls().emCurso();
            QVERIFY(!control<QWidget>(w, "Panel1")->isEnabled());
            accessibilityPress(control<QPushButton>(w, "BtnPrincipal"));
            accessibilityPress(w.pagina<PaginaKodra>()->BitBtn6);
            w.pagina<PaginaKodra>()->BitBtn6->click();
            control<QPushButton>(w, "BtnAtivacao")->click();
            // The mode group is switched the way an accessibility toggle does it.
            control<RadioGroup>(w, "RadioAcesso")->item(1)->setChecked(true);
        });
        control<QPushButton>(w, "BtnPrincipal")->click();
        QVERIFY(pressedDuringCall);
        QCOMPARE(driver.calls(), 1);
        QCOMPARE(control<QStackedWidget>(w, "PageControl")->currentIndex(), indiceDaPagina<PaginaKodra>());
        QCOMPARE(control<RadioGroup>(w, "RadioAcesso")->itemIndex(), 0);
        QVERIFY(control<RadioGroup>(w, "RadioAcesso")->item(0)->isChecked());
        QCOMPARE(w.acesso().dllCarregada(), QStringLiteral("libmfe.so"));
        QVERIFY(control<QWidget>(w, "Panel1")->isEnabled() &&
                control<QStackedWidget>(w, "PageControl")->isEnabled());
        // The library still answers.
        driver.delayMs(0);
        control<QPushButton>(w, "BtnPrincipal")->click();
        QCOMPARE(driver.calls(), 2);
        QCOMPARE(w.pagina<PaginaKodra>()->lbloperante->text(), QStringLiteral("MFE em operação"));
    }

    // A mode chosen without a click (keyboard, accessibility) runs the mode change all the same.
    void modeChangedWithoutAClickIsApplied() {
        WindowFixture fx;
        fx.settings("[DEFAULT]\r\nACESSO=DLL\r\n");
        TFAtivacao& w = fx.start();
        fx.prompter.clear();
        control<RadioGroup>(w, "RadioAcesso")->item(1)->setChecked(true);
        QCOMPARE(control<RadioGroup>(w, "RadioAcesso")->itemIndex(), 1);
        QVERIFY(fx.readFile(QStringLiteral("mfe-kodra.ini")).contains("ACESSO=INTEGRADOR"));
        QVERIFY(w.windowTitle().endsWith(QStringLiteral("  --  Acesso pelo Integrador  --  ")));
    }

    // Closing during a call neither blocks the window nor is forgotten: it closes once the device answers.
    void closeDuringACallClosesWhenTheDeviceAnswers() {
        WindowFixture fx;
        RecordingDevice& device = fx.useRecordingDevice();
        fx.settings("[DEFAULT]\r\nACESSO=INTEGRADOR\r\n");
        TFAtivacao& w = fx.start();
        w.show();
        device.answer([](const RecordingDevice::Call&) { return slowly("1|08000|ok||", 700); });
        bool closedAtOnce = true;
        QString status;
        QTimer::singleShot(200, [&] {
            closedAtOnce = w.close();
            status = control<QLabel>(w, "StatusPanel0")->text();
        });
        control<QPushButton>(w, "BtnPrincipal")->click();
        QVERIFY(!closedAtOnce);
        QVERIFY2(status.contains(QStringLiteral("O programa será fechado quando o MFE responder.")),
                 qPrintable(status));
        QVERIFY(!w.isVisible());
        QCOMPARE(QApplication::overrideCursor(), nullptr);
    }

    // Whatever a call throws comes back as a one-field text; the cursor and the window recover.
    void aThrowingCallBecomesAText() {
        WindowFixture fx;
        RecordingDevice& device = fx.useRecordingDevice();
        fx.settings("[DEFAULT]\r\nACESSO=INTEGRADOR\r\n");
        TFAtivacao& w = fx.start();
        device.answer(
            [](const RecordingDevice::Call&) -> QByteArray { throw std::runtime_error("sem memória"); });
        control<QPushButton>(w, "BtnPrincipal")->click();
        QCOMPARE(fx.prompter.messages(),
                 QStringList{QStringLiteral("Falha na chamada ao MFE: sem memória.")});
        QCOMPARE(w.pagina<PaginaKodra>()->lbloperante->text(), QStringLiteral("MFE inoperante"));
        QCOMPARE(QApplication::overrideCursor(), nullptr);
        QVERIFY(control<QWidget>(w, "Panel1")->isEnabled());
    }

    // Every call runs on the same device thread, never on the window's.
    void everyCallRunsOnOneDeviceThread() {
        WindowFixture fx;
        RecordingDevice& device = fx.useRecordingDevice();
        fx.settings("[DEFAULT]\r\nACESSO=INTEGRADOR\r\n");
        TFAtivacao& w = fx.start();
        QList<QThread*> threads;
        for (int i = 0; i < 3; ++i)
            device.answer([&threads](const RecordingDevice::Call&) {
                threads << QThread::currentThread();
                return QByteArray("1|08000|ok||");
            });
        for (int i = 0; i < 3; ++i) control<QPushButton>(w, "BtnPrincipal")->click();
        QCOMPARE(threads.size(), 3);
        QVERIFY(threads[0] != QThread::currentThread());
        QCOMPARE(threads[1], threads[0]);
        QCOMPARE(threads[2], threads[0]);
    }
};

QTEST_MAIN(TestCallSafety)
#include "test_call_safety.moc"
