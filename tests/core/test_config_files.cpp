/*
 * Checks the start-up handling of a program folder. CheckConfigs writes a default ConfRede.xml
 * when it is missing, creates or reads Parametros.xml through the ParametrosDataset it is given,
 * and returns a ConfigCheckResult that configCheckMessage turns into a user message. Files that
 * already exist are read but never rewritten. When a file cannot be written the dataset is still
 * left open, while an unreadable Parametros.xml leaves it closed and is left as it was.
 * removeInterruptedSaves deletes only the atomic writer's leftovers in the folder.
 */
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "core/atomic_file.h"
#include "core/config_files.h"
#include "core/parametros_dataset.h"
#include "support/file_bytes.h"
#include "support/file_modes.h"

namespace {

// Makes the folder refuse new files. False where the mode does not bind this user (the
// superuser), who can still create a file there.
bool makeReadOnly(const QString& folder) {
    // Owner read and execute only, so new entries are refused.
    if (!QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner)) return false;
    QFile probe(QDir(folder).filePath("probe"));
    // The probe could not be created, so the mode holds for this user.
    if (!probe.open(QIODevice::WriteOnly)) return true;
    // The probe was created, so the mode does not bind; it is removed so the folder holds only the
    // test's files.
    probe.remove();
    return false;
}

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
        // The same checks run on both datasets: the open one and the one freshly read from disk.
        for (ParametrosDataset* dataset : {&cds, &next}) {
            QCOMPARE(dataset->fieldAsString("tipoInter"), QString("ETHE"));
            QCOMPARE(dataset->fieldAsString("tipoLan"), QString("DHCP"));
            QCOMPARE(dataset->fieldAsString("proxy"), QString("0"));
            // existingFilesAreLeftAlone reads 35 from ParametrosDataset::defaultContent, so this
            // -1 comes from the start-up values posted over the default record.
            QCOMPARE(dataset->fieldAsString("uf"), QString("-1"));
            QVERIFY(!dataset->isNull("TipoCert"));
            QCOMPARE(dataset->fieldAsInteger("TipoCert"), 0);
            QVERIFY(!dataset->isNull("lanIP"));
            // The check contrasts fields that are filled at first start with one that stays null.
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
        // The post rewrites the file, which brings it back to owner-only.
        cds.setField("senha", "segredo");
        QVERIFY(cds.post());
        QVERIFY(!openToOthers(dir.filePath("Parametros.xml")));
    }

    // What the start removes beside the program: only the writer's own leftovers, never a file a
    // person named after one of the program's files.
    void interruptedSavesAreRemoved() {
        QTemporaryDir dir;
        const QString settings = dir.filePath("mfe-kodra.ini");
        QStringList stale;
        for (const char* name :
             {"Parametros.xml", "ConfRede.xml", "mfe-kodra.ini", "ConfRedeMFE1.xml", "CFe.xml"})
            stale << atomic_file::temporaryPrefix(QLatin1String(name)) + "aBc123";
        // Real files, lookalike copies and a leftover-shaped name for a file that is not the
        // program's; every one must survive.
        const QStringList kept = {"Parametros.xml",  "mfe-kodra.ini",        "Parametros.xml.backup",
                                  "CFe.xml.251201",  "mfe-kodra.ini.copia1", "ConfRede.xml.before",
                                  "Outro.xml.aBcDeF"};
        for (const QString& name : stale + kept) writeAll(dir.filePath(name), "senha=segredo");
        // Exactly the five leftovers are removed.
        QCOMPARE(removeInterruptedSaves(dir.path(), settings), 5);
        // Hidden is needed because the removed names start with a dot; listing them lets a
        // survivor show up in the comparison.
        QStringList left = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
        QStringList expected = kept;
        expected.sort();
        QCOMPARE(left, expected);
        // Survivors keep their content as well as their names.
        for (const QString& name : kept) QCOMPARE(readAll(dir.filePath(name)), QByteArray("senha=segredo"));
    }

    void existingFilesAreLeftAlone() {
        QTemporaryDir dir;
        const QByteArray confRede = "<config><tipoInter>WIFI</tipoInter></config>";
        writeAll(dir.filePath("ConfRede.xml"), confRede);
        // Parametros.xml is written with ParametrosDataset::defaultContent, whose uf is 35.
        writeAll(dir.filePath("Parametros.xml"), ParametrosDataset::defaultContent());
        ParametrosDataset cds(dir.filePath("Parametros.xml"));
        QCOMPARE(CheckConfigs(dir.path(), cds), ConfigCheckResult::Ok);
        QVERIFY(cds.isOpen());
        QCOMPARE(cds.fieldAsString("uf"), QString("35"));
        QCOMPARE(readAll(dir.filePath("ConfRede.xml")), confRede);
        // Both files are byte-for-byte unchanged after the check.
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
        // Only ConfRede.xml is removed; the edited Parametros.xml stays.
        QVERIFY(QFile::remove(dir.filePath("ConfRede.xml")));

        ParametrosDataset cds(dir.filePath("Parametros.xml"));
        QCOMPARE(CheckConfigs(dir.path(), cds), ConfigCheckResult::Ok);
        // Only the missing file is recreated, with the default content; Parametros.xml keeps the
        // value saved earlier and its bytes.
        QCOMPARE(readAll(dir.filePath("ConfRede.xml")), defaultConfRedeContent());
        QCOMPARE(readAll(dir.filePath("Parametros.xml")), parametros);
        QCOMPARE(cds.fieldAsString("CNPJContribuinte"), QString("11222333000181"));
        QCOMPARE(cds.fieldAsString("uf"), QString("-1"));
    }

    void unwritableFolderStopsAtConfRede() {
        QTemporaryDir dir;
        const QString programDir = dir.filePath("nao-existe");
        ParametrosDataset cds(QDir(programDir).filePath("Parametros.xml"));
        // The folder does not exist, so creating ConfRede.xml fails and is the failure reported.
        const ConfigCheckResult result = CheckConfigs(programDir, cds);
        QCOMPARE(result, ConfigCheckResult::ConfRedeNotWritten);
        QCOMPARE(configCheckMessage(result),
                 QStringLiteral("Não foi possível criar o arquivo de configuração \"ConfRede.xml\"!"));
        // Parametros.xml is not created in the missing folder either.
        QVERIFY(!QFile::exists(QDir(programDir).filePath("Parametros.xml")));
        QVERIFY(cds.isOpen());  // empty, but usable for the run
        QCOMPARE(cds.recordCount(), 0);
    }

    // The parameters the dataset is bound to are read even when ConfRede.xml cannot be written.
    void confRedeFailureStillOpensExistingParameters() {
        QTemporaryDir dir;
        writeAll(dir.filePath("Parametros.xml"), ParametrosDataset::defaultContent());
        ParametrosDataset cds(dir.filePath("Parametros.xml"));
        // The program folder passed in does not exist, but the dataset is bound to the file in
        // dir, which is still read.
        QCOMPARE(CheckConfigs(dir.filePath("nao-existe"), cds), ConfigCheckResult::ConfRedeNotWritten);
        QVERIFY(cds.isOpen());
        QCOMPARE(cds.fieldAsString("tipoInter"), QString("ETHE"));
    }

    void unwritableParametersAreReported() {
        QTemporaryDir dir;
        writeAll(dir.filePath("ConfRede.xml"), defaultConfRedeContent());
        // Under the superuser the mode does not bind, so the failure cannot be provoked.
        if (!makeReadOnly(dir.path())) QSKIP("folder modes do not bind this user");
        ParametrosDataset cds(dir.filePath("Parametros.xml"));
        const ConfigCheckResult result = CheckConfigs(dir.path(), cds);
        // Write access is restored before any check can stop the test, so the temporary folder can
        // be removed afterwards.
        QFile::setPermissions(dir.path(),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        QCOMPARE(result, ConfigCheckResult::ParametrosNotWritten);
        QCOMPARE(configCheckMessage(result),
                 QStringLiteral("Não foi possível criar o arquivo de configuração \"Parametros.xml\"!"));
        // The folder refused the file, yet the dataset is open for the run.
        QVERIFY(!QFile::exists(dir.filePath("Parametros.xml")));
        QVERIFY(cds.isOpen());
    }

    void unreadableParametersAreReported() {
        QTemporaryDir dir;
        writeAll(dir.filePath("ConfRede.xml"), defaultConfRedeContent());
        // A document cut short that cannot be read.
        writeAll(dir.filePath("Parametros.xml"), "<DATAPACKET><ROWDATA>");
        ParametrosDataset cds(dir.filePath("Parametros.xml"));
        QString error;
        const ConfigCheckResult result = CheckConfigs(dir.path(), cds, &error);
        QCOMPARE(result, ConfigCheckResult::ParametrosNotRead);
        // Unlike a write failure, a read failure leaves the dataset closed.
        QVERIFY(!cds.isOpen());
        QVERIFY(error.contains("Parametros.xml"));
        // The unreadable file is not overwritten with default content.
        QCOMPARE(readAll(dir.filePath("Parametros.xml")), QByteArray("<DATAPACKET><ROWDATA>"));
        QVERIFY(!configCheckMessage(result).isEmpty());
    }

    // Ok is the only result checked to have no message.
    void okHasNoMessage() { QCOMPARE(configCheckMessage(ConfigCheckResult::Ok), QString()); }
};

QTEST_GUILESS_MAIN(TestConfigFiles)
#include "test_config_files.moc"
