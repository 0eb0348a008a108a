// The missing-library message names the folders where a library belongs.

#include <QTemporaryDir>
#include <QTest>

#include "core/platform.h"
#include "operations/access_messages.h"
#include "operations/acesso.h"

class TestAcesso : public QObject {
    Q_OBJECT

private slots:
    void pastasNomeadas_data() {
        QTest::addColumn<QStringList>("procuradas");
        QTest::addColumn<QStringList>("nomeadas");
        QTest::newRow("só a pasta do programa") << QStringList{"/opt/mfe"} << QStringList{};
        QTest::newRow("instalado") << QStringList{"/usr/bin", "/usr/local/lib/mfe-kodra", "/usr/lib/x/mfe-kodra"}
                                   << QStringList{"/usr/local/lib/mfe-kodra", "/usr/lib/x/mfe-kodra"};
        QTest::newRow("instalado sem pasta local")
            << QStringList{"/usr/bin", "/usr/lib/x/mfe-kodra"} << QStringList{"/usr/lib/x/mfe-kodra"};
    }
    void pastasNomeadas() {
        QFETCH(QStringList, procuradas);
        QFETCH(QStringList, nomeadas);
        QCOMPARE(pastasDaDll(procuradas), nomeadas);
    }

    // Installed and without the library, the message names the vendor's folder and the package's,
    // never the programs' own folder.
    void mensagemSemBibliotecaInstalado() {
        QTemporaryDir pasta;
        const QStringList procuradas{pasta.filePath(QStringLiteral("bin")), pasta.filePath(QStringLiteral("local")),
                                     pasta.filePath(QStringLiteral("pacote"))};
        Acesso a(procuradas, QString());
        a.abre(ModoAcesso::Dll);
        QVERIFY(!a.dispositivo());
        QCOMPARE(a.erro(), QStringLiteral("Falha na comunicação. \n\rVerifique se o DriverMFE versão 01.05.xx está "
                                        "instalado e \n\rse a DLL \"%1\" está presente em \"%2\" ou \"%3\".")
                             .arg(platform::driverLibraryFileName(), procuradas[1], procuradas[2]));
    }
};

QTEST_GUILESS_MAIN(TestAcesso)
#include "test_acesso.moc"
