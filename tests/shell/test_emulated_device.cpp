// The program against the emulated device, through the library and through the Integrador service.
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>

#include "pages/pagina_kodra.h"
#include "shell/radio_group.h"
#include "support/integrador_emulado.h"
#include "support/window_fixture.h"

class TestEmulatedDevice : public QObject {
    Q_OBJECT
private slots:
    // init() runs before every test function and every data row, and each one sees the same
    // database path. m_db is a single temporary folder that belongs to the test object. The
    // variable is set in this process's environment, and child processes inherit it by default.
    void init() {
        QVERIFY(m_db.isValid());
        qputenv("MFE_EMULADOR_DB", m_db.filePath(QStringLiteral("device.sqlite")).toLocal8Bit());
    }

    // The emulator library is installed under a versioned file name, with libmfe.so as a link to
    // it. The version label is expected to show 01.05.00. A device query through the main button
    // must report the device in operation without showing any box.
    void deviceQueryThroughTheLibrary() {
        WindowFixture fx;
        // Installed as a real driver is: the versioned file behind the libmfe.so link.
        QVERIFY(QFile::copy(QStringLiteral(EMULATOR_LIBRARY), fx.path(QStringLiteral("libmfe.so.01.05.00"))));
        // The link target is a bare file name, so it resolves inside the fixture folder next to
        // the link.
        QVERIFY(QFile::link(QStringLiteral("libmfe.so.01.05.00"), fx.path(QStringLiteral("libmfe.so"))));
        fx.settings("[DEFAULT]\r\nACESSO=DLL\r\n");
        TFAtivacao& w = fx.start();
        QCOMPARE(w.pagina<PaginaKodra>()->lblVersaoDLL->text(),
                 QStringLiteral("Versão da DLL (64 bits): 01.05.00"));
        w.BtnPrincipal->click();
        QCOMPARE(w.pagina<PaginaKodra>()->lbloperante->text(), QStringLiteral("MFE em operação"));
        QVERIFY(fx.prompter.shown().isEmpty());
    }

    // Started in Integrador mode, DLL mode chosen twice: the second load still answers.
    void emulatedLibraryLoadedAgainAnswers() {
        WindowFixture fx;
        QVERIFY(QFile::copy(QStringLiteral(EMULATOR_LIBRARY), fx.path(QStringLiteral("libmfe.so"))));
        fx.settings("[DEFAULT]\r\nACESSO=INTEGRADOR\r\n");
        TFAtivacao& w = fx.start();
        // Each pass picks item 0 (DLL mode) and then moves back to item 1 (Integrador). The next
        // pass's click on item 0 is therefore a real change of mode that loads the library again,
        // and its query must still answer.
        for (int load = 0; load < 2; ++load) {
            w.RadioAcesso->item(0)->click();
            w.BtnPrincipal->click();
            QCOMPARE(w.pagina<PaginaKodra>()->lbloperante->text(), QStringLiteral("MFE em operação"));
            w.RadioAcesso->item(1)->click();
        }
        QVERIFY(fx.prompter.shown().isEmpty());
    }

    // The fault column is handed to the service. The empty fault lets it answer. The "ocupado"
    // fault turns the status to inoperante and brings exactly one message: the Integrador failure
    // message.
    void deviceQueryThroughTheService_data() {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QStringList>("messages");
        QTest::newRow("answers") << QString() << QStringLiteral("MFE em operação") << QStringList{};
        QTest::newRow("busy") << QStringLiteral("ocupado") << QStringLiteral("MFE inoperante")
                              << QStringList{QStringLiteral(
                                     "Falha na comunicação. \n\rVerifique se o DriverMFE versão 01.04.xx "
                                     "está instalado e \n\rse o Integrador está em execução.")};
    }
    void deviceQueryThroughTheService() {
        QFETCH(QString, fault);
        QFETCH(QString, status);
        QFETCH(QStringList, messages);
        WindowFixture fx;
        const QString root = fx.path(QStringLiteral("Integrador"));
        IntegradorEmulado service;
        // The emulator executable comes from a build definition, and the fault shapes how it
        // answers. The test stops here if the service does not start.
        QVERIFY(service.start(QStringLiteral(INTEGRADOR_EMULADOR), root, fault));

        // The settings name the service's root folder as the Integrador directory, so the query
        // goes through the running emulator.
        fx.settings("[DEFAULT]\r\nACESSO=INTEGRADOR\r\n[INTEGRADOR]\r\nDIRETORIO=" + root.toUtf8() + "\r\n");
        TFAtivacao& w = fx.start();
        w.BtnPrincipal->click();
        QCOMPARE(w.pagina<PaginaKodra>()->lbloperante->text(), status);
        // The whole list of messages is compared, so the answering row must produce none at all.
        QCOMPARE(fx.prompter.messages(), messages);
    }

private:
    // QTemporaryDir removes its folder when the test object is destroyed, which happens after all
    // test functions have run.
    QTemporaryDir m_db;
};

// QTEST_MAIN supplies main(). The .moc include is needed because the Q_OBJECT class is defined in
// this .cpp file.
QTEST_MAIN(TestEmulatedDevice)
#include "test_emulated_device.moc"
