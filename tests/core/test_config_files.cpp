#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "core/config_files.h"
#include "core/parametros_dataset.h"
#include "support/file_bytes.h"
#include "support/file_modes.h"

namespace {

#ifndef Q_OS_WIN
bool makeUnwritable(const QTemporaryDir& dir, const QString& name) {
    return QFile::link(dir.filePath("nao-existe/alvo"), dir.filePath(name));
}
#else
bool makeUnwritable(const QTemporaryDir&, const QString&) {
    return false;
}
#endif

}  // namespace

class TestConfigFiles : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { useTheUsualCreationMask(); }

    void confRedeDefaultIsExact() {
        QCOMPARE(defaultConfRedeContent(),
                 QByteArray("<?xml version=\"1.0\" encoding=\"utf-8\"?><config><tipoInter>ETHE</tipoInter>"
                            "<tipoLan>DHCP</tipoLan><proxy>0</proxy></config>\r\n"));
    }

    void firstStartCreatesBothFiles() {
        QTemporaryDir dir;
        ParametrosDataset cds(dir.filePath("Parametros.xml"));
        QCOMPARE(CheckConfigs(dir.path(), cds), ConfigCheckResult::Ok);
        QCOMPARE(readAll(dir.filePath("ConfRede.xml")), defaultConfRedeContent());
        QVERIFY(cds.isOpen());

        // What the next start reads: the default record with the start-up values posted over it.
        ParametrosDataset next(dir.filePath("Parametros.xml"));
        QVERIFY(next.open());
        QCOMPARE(next.recordCount(), 1);
        for (ParametrosDataset* dataset : {&cds, &next}) {
            QCOMPARE(dataset->fieldAsString("tipoInter"), QString("ETHE"));
            QCOMPARE(dataset->fieldAsString("tipoLan"), QString("DHCP"));
            QCOMPARE(dataset->fieldAsString("proxy"), QString("0"));
            QCOMPARE(dataset->fieldAsString("uf"), QString("-1"));
            QVERIFY(!dataset->isNull("TipoCert"));
            QCOMPARE(dataset->fieldAsInteger("TipoCert"), 0);
            QVERIFY(!dataset->isNull("lanIP"));
            QVERIFY(dataset->isNull("CNPJContribuinte"));
        }
    }

    // Both files come to hold the Wi-Fi key and the proxy and PPPoE passwords.
    void filesAreTheOwnersAlone() {
        QTemporaryDir dir;
        ParametrosDataset cds(dir.filePath("Parametros.xml"));
        QCOMPARE(CheckConfigs(dir.path(), cds), ConfigCheckResult::Ok);
        QVERIFY(!openToOthers(dir.filePath("ConfRede.xml")));
        QVERIFY(!openToOthers(dir.filePath("Parametros.xml")));

        // A file an older version left open to all is closed at the next save.
        QVERIFY(QFile::setPermissions(dir.filePath("Parametros.xml"),
                                      QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                          QFileDevice::ReadUser | QFileDevice::WriteUser |
                                          QFileDevice::ReadGroup | QFileDevice::ReadOther));
        cds.setField("senha", "segredo");
        QVERIFY(cds.post());
        QVERIFY(!openToOthers(dir.filePath("Parametros.xml")));
    }

    void interruptedSavesAreRemoved() {
        QTemporaryDir dir;
        const QString settings = dir.filePath("mfe-kodra.ini");
        const QStringList stale = {"Parametros.xml.aBcDeF", "ConfRede.xml.QwErTy", "mfe-kodra.ini.ZzZzZz",
                                   "ConfRedeMFE1.xml.a1B2c3", "CFe.xml.XyZ789"};
        const QStringList kept = {"Parametros.xml", "mfe-kodra.ini", "Parametros.xml.bak",
                                  "Outro.xml.aBcDeF"};
        for (const QString& name : stale + kept) writeAll(dir.filePath(name), "senha=segredo");
        QCOMPARE(removeInterruptedSaves(dir.path(), settings), 5);
        QStringList left = QDir(dir.path()).entryList(QDir::Files, QDir::Name);
        QStringList expected = kept;
        expected.sort();
        QCOMPARE(left, expected);
    }

    void existingFilesAreLeftAlone() {
        QTemporaryDir dir;
        const QByteArray confRede = "<config><tipoInter>WIFI</tipoInter></config>";
        writeAll(dir.filePath("ConfRede.xml"), confRede);
        writeAll(dir.filePath("Parametros.xml"), ParametrosDataset::defaultContent());
        ParametrosDataset cds(dir.filePath("Parametros.xml"));
        QCOMPARE(CheckConfigs(dir.path(), cds), ConfigCheckResult::Ok);
        QVERIFY(cds.isOpen());
        QCOMPARE(cds.fieldAsString("uf"), QString("35"));
        QCOMPARE(readAll(dir.filePath("ConfRede.xml")), confRede);
        QCOMPARE(readAll(dir.filePath("Parametros.xml")), ParametrosDataset::defaultContent());
    }

    void onlyConfRedeMissingIsRecreated() {
        QTemporaryDir dir;
        {
            ParametrosDataset cds(dir.filePath("Parametros.xml"));
            QCOMPARE(CheckConfigs(dir.path(), cds), ConfigCheckResult::Ok);
            cds.edit();
            cds.setField("CNPJContribuinte", "11222333000181");
            QVERIFY(cds.post());
        }
        const QByteArray parametros = readAll(dir.filePath("Parametros.xml"));
        QVERIFY(QFile::remove(dir.filePath("ConfRede.xml")));

        ParametrosDataset cds(dir.filePath("Parametros.xml"));
        QCOMPARE(CheckConfigs(dir.path(), cds), ConfigCheckResult::Ok);
        QCOMPARE(readAll(dir.filePath("ConfRede.xml")), defaultConfRedeContent());
        QCOMPARE(readAll(dir.filePath("Parametros.xml")), parametros);
        QCOMPARE(cds.fieldAsString("CNPJContribuinte"), QString("11222333000181"));
        QCOMPARE(cds.fieldAsString("uf"), QString("-1"));
    }

    void unwritableFolderStopsAtConfRede() {
        QTemporaryDir dir;
        const QString programDir = dir.filePath("nao-existe");
        ParametrosDataset cds(QDir(programDir).filePath("Parametros.xml"));
        const ConfigCheckResult result = CheckConfigs(programDir, cds);
        QCOMPARE(result, ConfigCheckResult::ConfRedeNotWritten);
        QCOMPARE(configCheckMessage(result),
                 QStringLiteral("Não foi possível criar o arquivo de configuração \"ConfRede.xml\"!"));
        QVERIFY(!QFile::exists(QDir(programDir).filePath("Parametros.xml")));
        QVERIFY(cds.isOpen());  // empty, but usable for the run
        QCOMPARE(cds.recordCount(), 0);
    }

    // A file that cannot be written although its folder can: a dangling link into a missing folder.
    void confRedeFailureStillOpensExistingParameters() {
        QTemporaryDir dir;
        if (!makeUnwritable(dir, "ConfRede.xml")) QSKIP("no symbolic links here");
        writeAll(dir.filePath("Parametros.xml"), ParametrosDataset::defaultContent());
        ParametrosDataset cds(dir.filePath("Parametros.xml"));
        QCOMPARE(CheckConfigs(dir.path(), cds), ConfigCheckResult::ConfRedeNotWritten);
        QVERIFY(cds.isOpen());
        QCOMPARE(cds.fieldAsString("tipoInter"), QString("ETHE"));
    }

    void unwritableParametersAreReported() {
        QTemporaryDir dir;
        if (!makeUnwritable(dir, "Parametros.xml")) QSKIP("no symbolic links here");
        ParametrosDataset cds(dir.filePath("Parametros.xml"));
        const ConfigCheckResult result = CheckConfigs(dir.path(), cds);
        QCOMPARE(result, ConfigCheckResult::ParametrosNotWritten);
        QCOMPARE(configCheckMessage(result),
                 QStringLiteral("Não foi possível criar o arquivo de configuração \"Parametros.xml\"!"));
        QCOMPARE(readAll(dir.filePath("ConfRede.xml")), defaultConfRedeContent());
        QVERIFY(cds.isOpen());
    }

    void unreadableParametersAreReported() {
        QTemporaryDir dir;
        writeAll(dir.filePath("ConfRede.xml"), defaultConfRedeContent());
        writeAll(dir.filePath("Parametros.xml"), "<DATAPACKET><ROWDATA>");
        ParametrosDataset cds(dir.filePath("Parametros.xml"));
        QString error;
        const ConfigCheckResult result = CheckConfigs(dir.path(), cds, &error);
        QCOMPARE(result, ConfigCheckResult::ParametrosNotRead);
        QVERIFY(!cds.isOpen());
        QVERIFY(error.contains("Parametros.xml"));
        QCOMPARE(readAll(dir.filePath("Parametros.xml")), QByteArray("<DATAPACKET><ROWDATA>"));
        QVERIFY(!configCheckMessage(result).isEmpty());
    }

    void okHasNoMessage() { QCOMPARE(configCheckMessage(ConfigCheckResult::Ok), QString()); }
};

QTEST_GUILESS_MAIN(TestConfigFiles)
#include "test_config_files.moc"
