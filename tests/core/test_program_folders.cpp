// Where the program's files and its driver library are looked for: beside a program run from its own
// writable folder, in the user's data folder for an installed one.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include "core/platform.h"
#include "core/program_folders.h"
#include "support/file_bytes.h"

namespace {

const QString kProgram = QStringLiteral("/opt/p/bin");
const QString kLibrary = QStringLiteral("/opt/p/lib/mfe-kodra");
const QString kUser = QStringLiteral("/home/u/.local/share/mfe-kodra");
const QStringList kAll = carriedOverFiles(QStringLiteral("mfe-kodra.ini"));

}  // namespace

class TestProgramFolders : public QObject {
    Q_OBJECT
private slots:
    void choice_data() {
        QTest::addColumn<bool>("writable");
        QTest::addColumn<bool>("installedLayout");
        QTest::addColumn<QString>("userFolder");
        QTest::addColumn<QStringList>("besideProgram");
        QTest::addColumn<QStringList>("inUserFolder");
        QTest::addColumn<QString>("files");
        QTest::addColumn<QStringList>("libraryFolders");
        QTest::addColumn<QStringList>("carryOver");

        const QStringList none;
        const QStringList besideOnly{kProgram};
        const QStringList both{kProgram, kLibrary};
        const QString ini = QStringLiteral("mfe-kodra.ini");
        const QString parametros = QStringLiteral("Parametros.xml");

        // A writable folder that is no installed layout keeps everything beside the program, whatever
        // lies in the user's data folder.
        QTest::newRow("writable, first start")
            << true << false << kUser << none << none << kProgram << besideOnly << none;
        QTest::newRow("writable, files on both sides")
            << true << false << kUser << kAll << kAll << kProgram << besideOnly << none;
        // Read-only: the user's data folder, and the library also in the package's folder.
        QTest::newRow("read-only, first start")
            << false << false << kUser << none << none << kUser << both << none;
        QTest::newRow("read-only, files beside the program are carried over")
            << false << false << kUser << kAll << none << kUser << both << kAll;
        QTest::newRow("read-only, the user's own files win")
            << false << true << kUser << kAll << QStringList{ini} << kUser << both
            << QStringList{parametros, QStringLiteral("ConfRede.xml")};
        QTest::newRow("read-only, later start")
            << false << true << kUser << none << kAll << kUser << both << none;
        // Installed into a prefix the user may write (a home prefix, or run by root): still installed.
        QTest::newRow("installed layout, writable")
            << true << true << kUser << none << none << kUser << both << none;
        // No user's data folder to go to: beside the program, the library looked up in both places.
        QTest::newRow("read-only, no user's data folder")
            << false << true << QString() << kAll << none << kProgram << both << none;
    }
    void choice() {
        QFETCH(bool, writable);
        QFETCH(bool, installedLayout);
        QFETCH(QString, userFolder);
        QFETCH(QStringList, besideProgram);
        QFETCH(QStringList, inUserFolder);
        ProgramFolderFacts facts{kProgram,   writable,      kLibrary,     installedLayout,
                                 userFolder, besideProgram, inUserFolder, QString()};
        const ProgramFolders folders = chooseProgramFolders(facts);
        QTEST(folders.files, "files");
        QTEST(folders.libraryFolders, "libraryFolders");
        QTEST(folders.carryOver, "carryOver");
        QCOMPARE(folders.installed, folders.files == kUser);
    }

    // An installed layout on the disk: the user's data folder is made on the first start, the
    // settings left beside the program are copied into it once, and never over the user's own.
    void installedStartOnDisk() {
        QTemporaryDir prefix;
        QVERIFY(prefix.isValid());
        const QString bin = prefix.filePath(QStringLiteral("bin"));
        QVERIFY(QDir().mkpath(bin) && QDir().mkpath(packageLibraryFolder(bin)));
        QVERIFY(QDir(packageLibraryFolder(bin)).absolutePath().startsWith(prefix.path()));
        writeAll(bin + QStringLiteral("/mfe-kodra.ini"), "[DEFAULT]\r\nACESSO=DLL\r\n");
        const QString user = prefix.filePath(QStringLiteral("data/mfe-kodra"));

        ProgramFolders folders = prepareProgramFolders(bin + QStringLiteral("/mfe-kodra"), user);
        QVERIFY(folders.installed);
        QCOMPARE(folders.files, user);
        QCOMPARE(folders.libraryFolders,
                 (QStringList{bin, platform::localDriverLibraryFolder(), packageLibraryFolder(bin)})
                     .filter(QRegularExpression(QStringLiteral("."))));
        QCOMPARE(readAll(user + QStringLiteral("/mfe-kodra.ini")), QByteArray("[DEFAULT]\r\nACESSO=DLL\r\n"));
#ifdef Q_OS_UNIX
        // Carried-over files can hold network passwords: owner-only, as the program writes them.
        const auto others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ReadOther |
                            QFileDevice::WriteOther;
        QCOMPARE(QFile::permissions(user + QStringLiteral("/mfe-kodra.ini")) & others,
                 QFileDevice::Permissions());
#endif

        writeAll(user + QStringLiteral("/mfe-kodra.ini"), "[DEFAULT]\r\nACESSO=INTEGRADOR\r\n");
        folders = prepareProgramFolders(bin + QStringLiteral("/mfe-kodra"), user);
        QCOMPARE(readAll(user + QStringLiteral("/mfe-kodra.ini")),
                 QByteArray("[DEFAULT]\r\nACESSO=INTEGRADOR\r\n"));
        QVERIFY(!QFile::exists(user + QStringLiteral("/Parametros.xml")));
    }

    // A program run from its own folder creates nothing elsewhere.
    void portableStartOnDisk() {
        QTemporaryDir dir;
        const QString user = dir.filePath(QStringLiteral("data/mfe-kodra"));
        const ProgramFolders folders = prepareProgramFolders(dir.filePath(QStringLiteral("mfe-kodra")), user);
        QVERIFY(!folders.installed);
        QCOMPARE(folders.files, dir.path());
        QVERIFY(!QFileInfo::exists(user));
    }

    // A vendor's library in the folder no package owns is looked for before the emulated one the
    // package installs; a program run from its own folder looks beside itself only.
    void localLibraryFolderBeforeThePackages() {
        ProgramFolderFacts facts{kProgram, false, kLibrary, true, kUser, {}, {}, QString()};
        facts.localLibraryFolder = QStringLiteral("/usr/local/lib/mfe-kodra");
        QCOMPARE(chooseProgramFolders(facts).libraryFolders,
                 (QStringList{kProgram, facts.localLibraryFolder, kLibrary}));
        facts.programFolderWritable = true;
        facts.packageLibraryFolderExists = false;
        QCOMPARE(chooseProgramFolders(facts).libraryFolders, QStringList{kProgram});
    }

    // The command line and the Integrador service read the window's settings file: in the window's
    // user's data folder once installed, beside the programs until the window has carried it over,
    // beside the programs when they run from their own folder.
    void windowSettingsFromBesideIt() {
        QTemporaryDir prefix;
        QVERIFY(prefix.isValid());
        const QString bin = prefix.filePath(QStringLiteral("bin"));
        const QString user = prefix.filePath(QStringLiteral("data/mfe-kodra"));
        QVERIFY(QDir().mkpath(bin));
        WindowSettings found = findWindowSettings(bin, user);
        QCOMPARE(found.settingsFile, bin + QStringLiteral("/mfe-kodra.ini"));
        QCOMPARE(found.libraryFolders, QStringList{bin});

        QVERIFY(QDir().mkpath(packageLibraryFolder(bin)));
        writeAll(bin + QStringLiteral("/mfe-kodra.ini"), "[DEFAULT]\r\nACESSO=DLL\r\n");
        found = findWindowSettings(bin, user);
        QCOMPARE(found.settingsFile, bin + QStringLiteral("/mfe-kodra.ini"));
        QCOMPARE(found.libraryFolders.last(), packageLibraryFolder(bin));
        QVERIFY(!QFileInfo::exists(user));  // nothing made, nothing copied

        QVERIFY(QDir().mkpath(user));
        writeAll(user + QStringLiteral("/mfe-kodra.ini"), "[DEFAULT]\r\nACESSO=INTEGRADOR\r\n");
        QCOMPARE(findWindowSettings(bin, user).settingsFile, user + QStringLiteral("/mfe-kodra.ini"));
    }

    void libraryLookup() {
        QTemporaryDir dir;
        const QString first = dir.filePath(QStringLiteral("bin"));
        const QString second = dir.filePath(QStringLiteral("lib"));
        QVERIFY(QDir().mkpath(first) && QDir().mkpath(second));
        const QString name = QStringLiteral("libmfe.so");
        // Found nowhere: named beside the program.
        QCOMPARE(findInFolders({first, second}, name), first + QStringLiteral("/libmfe.so"));
        writeAll(second + QStringLiteral("/libmfe.so"), "x");
        QCOMPARE(findInFolders({first, second}, name), second + QStringLiteral("/libmfe.so"));
        // Beside the program comes first.
        writeAll(first + QStringLiteral("/libmfe.so"), "x");
        QCOMPARE(findInFolders({first, second}, name), first + QStringLiteral("/libmfe.so"));
    }
};

QTEST_GUILESS_MAIN(TestProgramFolders)
#include "test_program_folders.moc"
