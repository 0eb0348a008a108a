// The report's account of the program, filled once from the access for the window and the command
// line: the mode the calls go by, the library or the Integrador folder, the failure text.
#include <QFile>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTest>

#include "core/platform.h"
#include "core/profile_file.h"
#include "device/device_access.h"
#include "device/call_journal.h"
#include "operations/access_messages.h"
#include "operations/acesso.h"
#include "operations/ambiente_relatorio.h"
#include "support/recording_device.h"

class TestAmbienteRelatorio : public QObject {
    Q_OBJECT
private slots:
    // In Integrador mode the folder is the one the calls go to: the settings' one, or the one named
    // for the run.
    void integrador() {
        QTemporaryDir pasta;
        const QString ini = pasta.filePath(QStringLiteral("mfe-kodra.ini"));
        QVERIFY(ProfileFile(ini).writeString(QStringLiteral("INTEGRADOR"), QStringLiteral("DIRETORIO"),
                                             pasta.filePath(QStringLiteral("das-configuracoes"))));
        const QDateTime agora(QDate(2026, 1, 2), QTime(3, 4, 5));

        Acesso daJanela({pasta.path()}, ini);
        QVERIFY(daJanela.escolhe(ModoAcesso::Integrador));
        relatorio::Ambiente a = relatorio::ambiente(daJanela, pasta.path(), agora);
        QCOMPARE(a.modoAcesso, QStringLiteral("INTEGRADOR"));
        QCOMPARE(a.pastaIntegrador, pasta.filePath(QStringLiteral("das-configuracoes")));
        QCOMPARE(a.biblioteca, QString());
        QCOMPARE(a.msgFalhaComunicacao, msgFalhaIntegrador());
        QCOMPARE(a.pastaArquivos, pasta.path());
        QCOMPARE(a.agora, agora);
        QCOMPARE(a.versaoPrograma, buildVersion());
        QCOMPARE(a.diario, journalPath());
        QCOMPARE(a.sistema, QStringLiteral("%1 (%2)").arg(QSysInfo::prettyProductName(),
                                                          QSysInfo::currentCpuArchitecture()));

        Acesso daLinha({pasta.path()}, ini);
        daLinha.abreIntegrador(pasta.filePath(QStringLiteral("da-linha")));
        a = relatorio::ambiente(daLinha, pasta.path(), agora);
        QCOMPARE(a.modoAcesso, QStringLiteral("INTEGRADOR"));
        QCOMPARE(a.pastaIntegrador, pasta.filePath(QStringLiteral("da-linha")));
    }

    // The library in use: its name and its version as the main page shows it.
    void biblioteca() {
        QTemporaryDir pasta;
        const QString nome = platform::driverLibraryFileName();
        QVERIFY(QFile::copy(QStringLiteral(EMULATOR_LIBRARY), pasta.filePath(nome)));
        DeviceChoice devices;
        devices.versionReader = [](const QString&) {
            TEXEVersionData v;
            v.FileVersion = QStringLiteral("01.05.00");
            return std::optional<TEXEVersionData>(v);
        };
        Acesso acesso({pasta.path()}, pasta.filePath(QStringLiteral("mfe-kodra.ini")), devices);
        QVERIFY(acesso.escolhe(ModoAcesso::Dll));
        QCOMPARE(acesso.carregaDll(acesso.dllCarregada()), Acesso::Carga::Carregada);
        QCOMPARE(acesso.dllCarregada(), nome);
        QCOMPARE(acesso.dispositivo()->accessMode(), QStringLiteral("DLL"));
        const relatorio::Ambiente a = relatorio::ambiente(acesso, pasta.path(), QDateTime::currentDateTime());
        QCOMPARE(a.modoAcesso, QStringLiteral("DLL"));
        QCOMPARE(a.biblioteca, nome);
        QCOMPARE(a.versaoBiblioteca, QStringLiteral("01.05.00"));  // the number alone, without the caption
        QCOMPARE(a.pastaIntegrador, QString());
        QCOMPARE(a.msgFalhaComunicacao, msgFalhaDll());
    }

    // No device reached: no mode, no library, no folder; the reason's text explains failures.
    void semDispositivo() {
        QTemporaryDir pasta;
        Acesso acesso({pasta.path()}, pasta.filePath(QStringLiteral("mfe-kodra.ini")));
        acesso.abre(ModoAcesso::Dll);
        const relatorio::Ambiente a = relatorio::ambiente(acesso, pasta.path(), QDateTime::currentDateTime());
        QCOMPARE(a.modoAcesso, QString());
        QCOMPARE(a.biblioteca, QString());
        QCOMPARE(a.versaoBiblioteca, QString());
        QCOMPARE(a.pastaIntegrador, QString());
        QCOMPARE(a.msgFalhaComunicacao, msgFalhaDll());
    }

    // A device given to a program without a window names its own mode.
    void dispositivoDado() {
        QTemporaryDir pasta;
        DeviceChoice devices;
        devices.device = std::make_shared<RecordingDevice>();
        Acesso acesso({pasta.path()}, pasta.filePath(QStringLiteral("mfe-kodra.ini")), devices);
        acesso.abre(ModoAcesso::Dll);
        const relatorio::Ambiente a = relatorio::ambiente(acesso, pasta.path(), QDateTime::currentDateTime());
        QCOMPARE(a.modoAcesso, QString());
        QCOMPARE(a.msgFalhaComunicacao, msgFalhaDll());
    }
};

QTEST_GUILESS_MAIN(TestAmbienteRelatorio)
#include "test_ambiente_relatorio.moc"
