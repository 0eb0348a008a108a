// A shared library's version, read from its real name: the numbers after ".so.", through links.
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "core/platform.h"

class TestLibraryVersion : public QObject {
    Q_OBJECT
private slots:
    // The expected version is the run of dot-separated numbers after the last ".so.". An empty
    // part or a letter anywhere gives no version at all, not a partial one.
    void versionFromTheName_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("version");  // empty: none
        QTest::newRow("three numbers") << "libmfe.so.1.5.0"
                                       << "1.5.0";
        QTest::newRow("one number") << "libmfe.so.2"
                                    << "2";
        QTest::newRow("no version") << "libmfe.so"
                                    << "";
        QTest::newRow("letters") << "libmfe.so.1.5a"
                                 << "";
        QTest::newRow("empty part") << "libmfe.so.1..5"
                                    << "";
        QTest::newRow("trailing dot") << "libmfe.so.1."
                                      << "";
        QTest::newRow("nothing after") << "libmfe.so."
                                       << "";
        QTest::newRow("last suffix counts") << "libmfe.so.1.so.2"
                                            << "2";
    }
    void versionFromTheName() {
#ifdef Q_OS_WIN
        // QSKIP ends the slot here, so nothing below runs on Windows.
        QSKIP("Windows reads the version from the file's resources");
#endif
        QFETCH(QString, name);
        QFETCH(QString, version);
        // The files are created empty: only the name is read, never the contents.
        QTemporaryDir dir;
        QFile file(dir.filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        const auto data = GetEXEVersionData(file.fileName());
        QCOMPARE(data.has_value(), !version.isEmpty());
        if (data) QCOMPARE(data->FileVersion, version);
        // Through a link, the real file's name counts.
        const QString link = dir.filePath(QStringLiteral("libmfe.so"));
        // For the row whose own file is already named libmfe.so, that name is taken, so no link is
        // made.
        if (name != QLatin1String("libmfe.so")) {
            QVERIFY(QFile::link(file.fileName(), link));
            const auto linked = GetEXEVersionData(link);
            // The result follows the target's name, not the link's, so it has a version exactly
            // when the target has one.
            QCOMPARE(linked.has_value(), !version.isEmpty());
        }
    }
};

QTEST_MAIN(TestLibraryVersion)
#include "test_library_version.moc"
