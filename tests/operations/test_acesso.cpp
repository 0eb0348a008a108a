// The access object: how a program without a window opens it, how the window drives it, and the
// folders the missing-library message names.

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "core/platform.h"
#include "core/profile_file.h"
#include "device/device_access.h"
#include "operations/access_messages.h"
#include "operations/acesso.h"
#include "support/recording_device.h"

Q_DECLARE_METATYPE(ModoAcesso)

namespace {

QByteArray leArquivo(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace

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

    // Opened without a window: a mode that cannot be used reaches no device and says why; a device
    // given in place of both answers in any mode, its failures explained as the mode's.
    void abertoSemJanela_data() {
        QTest::addColumn<ModoAcesso>("modo");
        QTest::addColumn<bool>("dado");  // a device given in place of both
        QTest::addColumn<QString>("erro");
        QTest::addColumn<QString>("msgFalha");
        QTest::addColumn<QString>("modoDasChamadas");
        const QString semModo = msgModoNaoSelecionado();
        QTest::newRow("sem modo") << ModoAcesso::Nenhum << false << semModo << semModo << QString();
        QTest::newRow("DLL ausente") << ModoAcesso::Dll << false << msgFalhaDll() << msgFalhaDll() << QString();
        QTest::newRow("Integrador") << ModoAcesso::Integrador << false << QString() << msgFalhaIntegrador()
                                    << QStringLiteral("INTEGRADOR");
        QTest::newRow("dado, sem modo") << ModoAcesso::Nenhum << true << QString() << msgFalhaDll() << QString();
        QTest::newRow("dado, DLL") << ModoAcesso::Dll << true << QString() << msgFalhaDll() << QString();
        QTest::newRow("dado, Integrador")
            << ModoAcesso::Integrador << true << QString() << msgFalhaIntegrador() << QString();
    }
    void abertoSemJanela() {
        QFETCH(ModoAcesso, modo);
        QFETCH(bool, dado);
        QFETCH(QString, erro);
        QFETCH(QString, msgFalha);
        QFETCH(QString, modoDasChamadas);
        QTemporaryDir pasta;
        DeviceChoice devices;
        auto device = std::make_shared<RecordingDevice>();
        if (dado) devices.device = device;
        Acesso a({pasta.path()}, pasta.filePath(QStringLiteral("mfe-kodra.ini")), devices);
        a.abre(modo);
        QCOMPARE(a.erro(), erro);
        QCOMPARE(a.msgFalhaComunicacao(), msgFalha);
        QCOMPARE(a.modoDasChamadas(), modoDasChamadas);
        const auto dispositivo = a.dispositivo();
        QCOMPARE(bool(dispositivo), erro.isEmpty());
        if (dado) QCOMPARE(dispositivo.get(), device.get());
    }

    // A folder named for the run is the one called, whatever the settings or a given device say.
    void pastaIntegradorDada() {
        QTemporaryDir pasta;
        const QString ini = pasta.filePath(QStringLiteral("mfe-kodra.ini"));
        QVERIFY(ProfileFile(ini).writeString(QStringLiteral("INTEGRADOR"), QStringLiteral("DIRETORIO"),
                                             QStringLiteral("/nas/configuracoes")));
        DeviceChoice devices;
        devices.device = std::make_shared<RecordingDevice>();
        QString pedida;
        devices.integrador = [&pedida](const QString& raiz) -> std::shared_ptr<DeviceAccess> {
            pedida = raiz;
            return std::make_shared<RecordingDevice>();
        };
        Acesso a({pasta.path()}, ini, devices);
        a.abreIntegrador(pasta.filePath(QStringLiteral("Integrador")));
        QVERIFY(a.dispositivo());
        QCOMPARE(pedida, pasta.filePath(QStringLiteral("Integrador")));
        QCOMPARE(a.pastaIntegrador(), pasta.filePath(QStringLiteral("Integrador")));
        QCOMPARE(a.modoDasChamadas(), QStringLiteral("INTEGRADOR"));
    }

    // The window's way: nothing chosen refuses every checked call, yet the calls that go without the
    // check reach the Integrador; each choice is written to the settings file; DLL without its
    // library refuses with the 01.05.xx message; Integrador is never refused.
    void escolhaDaJanela() {
        QTemporaryDir pasta;
        const QString ini = pasta.filePath(QStringLiteral("mfe-kodra.ini"));
        QStringList raizes;
        DeviceChoice devices;
        devices.integrador = [&raizes](const QString& raiz) -> std::shared_ptr<DeviceAccess> {
            raizes << raiz;
            return std::make_shared<RecordingDevice>();
        };
        Acesso a({pasta.path()}, ini, devices);
        QCOMPARE(a.recusa(), std::optional<QString>(msgModoNaoSelecionado()));
        QCOMPARE(a.erro(), QString());
        QVERIFY(a.dispositivo());

        QVERIFY(a.escolhe(ModoAcesso::Dll));
        QVERIFY(leArquivo(ini).contains("ACESSO=DLL"));
        QCOMPARE(a.dllCarregada(), platform::driverLibraryFileName());
        QCOMPARE(a.carregaDll(a.dllCarregada()), Acesso::Carga::NaoEncontrada);
        QCOMPARE(a.dllCarregada(), QString());
        QCOMPARE(a.recusa(), std::optional<QString>(msgFalhaDll()));
        QCOMPARE(a.msgFalhaComunicacao(), msgFalhaDll());
        // A name with a folder in it is never looked for.
        QCOMPARE(a.carregaDll(QStringLiteral("../") + platform::driverLibraryFileName()),
                 Acesso::Carga::NaoEncontrada);

        QVERIFY(a.escolhe(ModoAcesso::Integrador));
        QVERIFY(leArquivo(ini).contains("ACESSO=INTEGRADOR"));
        QCOMPARE(a.recusa(), std::nullopt);
        QCOMPARE(a.msgFalhaComunicacao(), msgFalhaIntegrador());
        // The folder is read from the settings at each call: it may change between two.
        QVERIFY(ProfileFile(ini).writeString(QStringLiteral("INTEGRADOR"), QStringLiteral("DIRETORIO"),
                                             pasta.filePath(QStringLiteral("outra"))));
        QVERIFY(a.dispositivo());
        QCOMPARE(raizes.last(), pasta.filePath(QStringLiteral("outra")));
        QCOMPARE(a.modoDasChamadas(), QStringLiteral("INTEGRADOR"));
    }

    // A settings file that cannot be written: the mode is taken (the check follows the radio group),
    // the library in use and the failure text stay as they were.
    void escolhaNaoGravada() {
        QTemporaryDir pasta;
        const QString ini = pasta.filePath(QStringLiteral("mfe-kodra.ini"));
        QVERIFY(QDir().mkdir(ini));  // a folder under the file's name
        Acesso a({pasta.path()}, ini);
        QVERIFY(!a.escolhe(ModoAcesso::Dll));
        QCOMPARE(a.modo(), ModoAcesso::Dll);
        QCOMPARE(a.dllCarregada(), QString());
        QCOMPARE(a.msgFalhaComunicacao(), msgModoNaoSelecionado());
        QCOMPARE(a.recusa(), std::optional<QString>(msgFalhaDll()));
    }

    // A window started with arguments chooses no mode: the failure text follows the way the calls take.
    void semEscolha() {
        QTemporaryDir pasta;
        Acesso a({pasta.path()}, pasta.filePath(QStringLiteral("mfe-kodra.ini")));
        a.semEscolha();
        QCOMPARE(a.msgFalhaComunicacao(), msgFalhaIntegrador());
        QCOMPARE(a.recusa(), std::optional<QString>(msgModoNaoSelecionado()));
    }
};

QTEST_GUILESS_MAIN(TestAcesso)
#include "test_acesso.moc"
