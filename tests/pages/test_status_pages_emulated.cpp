// The status and log pages against the emulated device, through the library and through the
// Integrador service.
#include <QPushButton>

#include "code_prompt.h"
#include "pages/pagina_log.h"
#include "pages/pagina_status.h"
#include "shell/fixed_pitch_memo.h"
#include "support/integrador_emulado.h"
#include "support/window_fixture.h"

namespace {

// The emulated device's serial number until it is changed.
const QString kSerie = QStringLiteral(" Número de Série ............ 900004019");
const QString kCodigo = QStringLiteral("12345678");

}  // namespace

class TestStatusPagesEmulated : public QObject {
    Q_OBJECT
private slots:
    void init() {
        QVERIFY(m_db.isValid());
        // All rows share the same database path inside one temporary folder, and nothing in this
        // test activates the device.
        qputenv("MFE_EMULADOR_DB", m_db.filePath(QStringLiteral("device.sqlite")).toLocal8Bit());
    }

    void statusAndLogPages_data() {
        QTest::addColumn<bool>("integrador");
        QTest::newRow("library") << false;
        QTest::newRow("Integrador") << true;
    }
    void statusAndLogPages() {
        QFETCH(bool, integrador);
        WindowFixture fx;
        IntegradorEmulado service;
        if (integrador) {
            const QString root = fx.path(QStringLiteral("Integrador"));
            QVERIFY(service.start(QStringLiteral(INTEGRADOR_EMULADOR), root));
            // The service row selects ACESSO=INTEGRADOR and names the folder the service was
            // started on.
            fx.settings("[DEFAULT]\r\nACESSO=INTEGRADOR\r\n[INTEGRADOR]\r\nDIRETORIO=" + root.toUtf8() +
                        "\r\n");
        } else {
            // Installed as a real driver is: the versioned file behind the libmfe.so link.
            QVERIFY(
                QFile::copy(QStringLiteral(EMULATOR_LIBRARY), fx.path(QStringLiteral("libmfe.so.01.05.00"))));
            // The link target is relative, so it resolves to the copy beside it in the program
            // folder.
            QVERIFY(QFile::link(QStringLiteral("libmfe.so.01.05.00"), fx.path(QStringLiteral("libmfe.so"))));
            fx.settings("[DEFAULT]\r\nACESSO=DLL\r\n");
        }
        TFAtivacao& w = fx.start();
        // Queues the code answer before each click; findChild looks the button up by object name
        // anywhere in the window.
        auto clique = [&](const char* button) {
            answerCodePrompt(fx.prompter, kCodigo);
            w.findChild<QPushButton*>(QLatin1String(button))->click();
        };
        const FixedPitchMemo* status = w.pagina<PaginaStatus>()->MemoStatus;
        const FixedPitchMemo* log = w.pagina<PaginaLog>()->MemoLogs;

        clique("BitBtnStatus");
        // kSerie is compared with whole memo lines, leading space included, not searched for as a
        // substring.
        QVERIFY2(status->toPlainText().split(u'\n').contains(kSerie), qPrintable(status->toPlainText()));

        clique("BitBtnStatusMFE");
        const QStringList mfe = status->toPlainText().split(u'\n');
        QVERIFY2(mfe.contains(kSerie), qPrintable(status->toPlainText()));
        QVERIFY(mfe.contains(QStringLiteral("<config>")));
        // The device status must end with the pending-coupons line.
        QVERIFY(mfe.last().startsWith(QLatin1String(" Cupons pendentes de envio .. ")));

        clique("BitLogs");
        // The log page must end with a line of 54 dashes.
        QCOMPARE(log->toPlainText().split(u'\n').last(), QString(54, u'-'));

        clique("BitSuperLog");
        const QStringList superLog = log->toPlainText().split(u'\n');
        // More than three lines are required, so that at(1) below is in range and the memo holds
        // more than a header.
        QVERIFY2(superLog.size() > 3, qPrintable(log->toPlainText()));
        QCOMPARE(superLog.at(1), QStringLiteral("   ================= SuperLog KODRA =================="));
        QVERIFY(superLog.contains(QStringLiteral("   Número de série: 900004019")));

        // None of the four operations may show a message.
        QCOMPARE(fx.prompter.messages(), QStringList{});
    }

private:
    QTemporaryDir m_db;
};

QTEST_MAIN(TestStatusPagesEmulated)
#include "test_status_pages_emulated.moc"
