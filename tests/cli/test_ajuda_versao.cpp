// Every program prints its help and its version and ends with status 0 where there is no display.
#include <QFileInfo>
#include <QProcess>
#include <QTest>

class TestAjudaVersao : public QObject {
    Q_OBJECT
private slots:
    // Each of the four programs gets two rows: with --help the output must hold the program's base
    // name, and with --version it must hold that name followed by " 2.". For example, a program at
    // /x/mfe-kodra-cli expects "mfe-kodra-cli 2." in the version output.
    void semTela_data() {
        QTest::addColumn<QString>("programa");
        QTest::addColumn<QString>("opcao");
        QTest::addColumn<QString>("contem");
        const QString programas[] = {QStringLiteral(PROGRAM_WINDOW), QStringLiteral(PROGRAM_CLI),
                                     QStringLiteral(PROGRAM_SERVICE), QStringLiteral(PROGRAM_TOOL)};
        for (const QString& p : programas) {
            const QString nome = QFileInfo(p).baseName();
            QTest::addRow("%s --help", qPrintable(nome)) << p << "--help" << nome;
            QTest::addRow("%s --version", qPrintable(nome)) << p << "--version" << nome + " 2.";
        }
    }
    void semTela() {
        QFETCH(QString, programa);
        QFETCH(QString, opcao);
        QFETCH(QString, contem);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Removing these three variables leaves the programs no display to open. A program that
        // needed one just to print its help would fail here instead of ending with status 0.
        for (const char* v : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) env.remove(QLatin1String(v));
        QProcess p;
        p.setProcessEnvironment(env);
        p.start(programa, {opcao});
        QVERIFY(p.waitForFinished(60000));
        const QString saida = QString::fromUtf8(p.readAllStandardOutput());
        // The failure message carries both standard output and standard error, so the reason shows
        // in the test log.
        QVERIFY2(p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0,
                 qPrintable(saida + QString::fromUtf8(p.readAllStandardError())));
        QVERIFY2(saida.contains(contem), qPrintable(saida));
    }
};

QTEST_GUILESS_MAIN(TestAjudaVersao)
#include "test_ajuda_versao.moc"
