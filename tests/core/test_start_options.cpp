// The command line and the access mode saved in the settings file.
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "core/profile_file.h"
#include "core/start_options.h"

class TestStartOptions : public QObject {
    Q_OBJECT
private slots:
    // Only the first argument is read, yet temArgumento is true for any argument at all. "/ADMIN"
    // must match whole, in any case. "/DLL=" is matched in any case, but its value keeps its own
    // case.
    void commandLine_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("any");
        QTest::addColumn<bool>("admin");
        QTest::addColumn<QString>("dll");
        QTest::addColumn<bool>("refused");
        QTest::newRow("none") << QStringList{} << false << false << "" << false;
        QTest::newRow("admin") << QStringList{"/ADMIN"} << true << true << "" << false;
        QTest::newRow("admin lower case") << QStringList{"/admin"} << true << true << "" << false;
        // A longer word starting with /ADMIN is still an argument, but it does not grant
        // administrator mode.
        QTest::newRow("admin with more") << QStringList{"/ADMINX"} << true << false << "" << false;
        QTest::newRow("only the first counts") << QStringList{"/x", "/ADMIN"} << true << false << "" << false;
        QTest::newRow("dll keeps its case")
            << QStringList{"/dll=LibMfe.so"} << true << false << "LibMfe.so" << false;
        // An empty DLL value is neither a name nor refused.
        QTest::newRow("dll empty") << QStringList{"/DLL="} << true << false << "" << false;
        // These paths are still returned in dll, with dllRecusada set. They are an absolute Unix
        // path, one holding "..", a Windows drive path and ".." alone; only a bare name such as
        // "LibMfe.so" passes.
        QTest::newRow("dll absolute path")
            << QStringList{"/DLL=/tmp/evil.so"} << true << false << "/tmp/evil.so" << true;
        QTest::newRow("dll climbs out")
            << QStringList{"/DLL=../evil.so"} << true << false << "../evil.so" << true;
        QTest::newRow("dll windows path")
            << QStringList{"/DLL=C:\\x\\mfe.dll"} << true << false << "C:\\x\\mfe.dll" << true;
        QTest::newRow("dll dot dot alone") << QStringList{"/DLL=.."} << true << false << ".." << true;
    }
    void commandLine() {
        QFETCH(QStringList, arguments);
        QFETCH(bool, any);
        QFETCH(bool, admin);
        QFETCH(QString, dll);
        QFETCH(bool, refused);
        const LinhaDeComando linha = lerLinhaDeComando(arguments);
        QCOMPARE(linha.temArgumento, any);
        QCOMPARE(linha.administrador, admin);
        QCOMPARE(linha.dll, dll);
        QCOMPARE(linha.dllRecusada, refused);
    }

    // ACESSO is read under DEFAULT. Section and key names match in any case, but the value must be
    // upper case DLL or INTEGRADOR. Anything else, a missing key or a missing file reads as
    // Nenhum.
    void savedMode_data() {
        QTest::addColumn<QByteArray>("content");  // empty: no file
        QTest::addColumn<int>("mode");
        QTest::newRow("no file") << QByteArray() << int(ModoAcesso::Nenhum);
        QTest::newRow("dll") << QByteArray("[DEFAULT]\r\nACESSO=DLL\r\n") << int(ModoAcesso::Dll);
        QTest::newRow("integrador") << QByteArray("[DEFAULT]\r\nACESSO=INTEGRADOR\r\n")
                                    << int(ModoAcesso::Integrador);
        QTest::newRow("lower case is none")
            << QByteArray("[DEFAULT]\r\nACESSO=dll\r\n") << int(ModoAcesso::Nenhum);
        QTest::newRow("missing key") << QByteArray("[DEFAULT]\r\n") << int(ModoAcesso::Nenhum);
        QTest::newRow("section name in any case")
            << QByteArray("[default]\r\nacesso=DLL\r\n") << int(ModoAcesso::Dll);
    }
    void savedMode() {
        QFETCH(QByteArray, content);
        QFETCH(int, mode);
        // Each row gets a fresh folder, removed when dir goes out of scope. The file is written
        // only for a non-empty content, so the "no file" row really has no file.
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("mfe-kodra.ini"));
        if (!content.isEmpty()) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(content);
        }
        // The mode is compared as int because the data column holds ints.
        QCOMPARE(int(modoAcessoSalvo(ProfileFile(path))), mode);
    }
};

QTEST_GUILESS_MAIN(TestStartOptions)
#include "test_start_options.moc"
