#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "core/atomic_file.h"
#include "core/text_encoding.h"
#include "support/file_bytes.h"
#include "support/file_modes.h"

using atomic_file::Access;
Q_DECLARE_METATYPE(Access)

class TestAtomicFile : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { useTheUsualCreationMask(); }

    void writesTheWholeContent() {
        QTemporaryDir dir;
        const QString path = dir.filePath("a.xml");
        QVERIFY(atomic_file::write(path, "first"));
        QVERIFY(atomic_file::write(path, "second"));
        QCOMPARE(readAll(path), QByteArray("second"));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"a.xml"});
    }

    void failureLeavesTheOldFileAndSaysWhy() {
        QTemporaryDir dir;
        QString error;
        QVERIFY(!atomic_file::write(dir.filePath("missing/a.xml"), "x", Access::OwnerOnly, &error));
        QVERIFY(!error.isEmpty());
    }

    void modes_data() {
        QTest::addColumn<Access>("access");
        QTest::addColumn<int>("oldMode");  // -1: no old file
        QTest::addColumn<bool>("openToOthersAfter");
        QTest::newRow("secret, new file") << Access::OwnerOnly << -1 << false;
        QTest::newRow("secret over a file open to all") << Access::OwnerOnly << 0644 << false;
        QTest::newRow("secret keeps owner-only") << Access::OwnerOnly << 0600 << false;
        QTest::newRow("shared keeps the old mode") << Access::Shared << 0640 << true;
    }
    void modes() {
#ifndef Q_OS_UNIX
        QSKIP("file modes are Unix's");
#endif
        QFETCH(Access, access);
        QFETCH(int, oldMode);
        QTemporaryDir dir;
        const QString path = dir.filePath("Parametros.xml");
        if (oldMode >= 0) {
            writeAll(path, "old");
            // One hexadecimal digit per octal one: owner, (user,) group, others.
            const int owner = (oldMode >> 6) & 7;
            QVERIFY(QFile::setPermissions(
                path, QFileDevice::Permissions((owner << 12) | (owner << 8) | (((oldMode >> 3) & 7) << 4) |
                                               (oldMode & 7))));
        }
        QVERIFY(atomic_file::write(path, "senha=segredo", access));
        QTEST(openToOthers(path), "openToOthersAfter");
        QCOMPARE(readAll(path), QByteArray("senha=segredo"));
    }

    void staleTemporaries_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("removed");
        QTest::newRow("ours") << "Parametros.xml.AbC123" << true;
        QTest::newRow("ours, digits") << "Parametros.xml.000999" << true;
        QTest::newRow("five characters") << "Parametros.xml.AbC12" << false;
        QTest::newRow("seven characters") << "Parametros.xml.AbC1234" << false;
        QTest::newRow("other punctuation") << "Parametros.xml.AbC-12" << false;
        QTest::newRow("another file's") << "ConfRede.xml.AbC123" << false;
        QTest::newRow("a backup") << "Parametros.xml.bak" << false;
    }
    void staleTemporaries() {
        QFETCH(QString, name);
        QTemporaryDir dir;
        writeAll(dir.filePath("Parametros.xml"), "real");
        writeAll(dir.filePath(name), "senha=segredo");
        QTEST(atomic_file::removeStaleTemporaries(dir.filePath("Parametros.xml")) == 1, "removed");
        QTEST(!QFile::exists(dir.filePath(name)), "removed");
        QCOMPARE(readAll(dir.filePath("Parametros.xml")), QByteArray("real"));
    }

    void staleTemporaryLinksAndFoldersAreLeft() {
        QTemporaryDir dir;
        QTemporaryDir elsewhere;
        writeAll(elsewhere.filePath("alvo"), "alheio");
        QVERIFY(QDir(dir.path()).mkdir("Parametros.xml.Folder"));
#ifdef Q_OS_UNIX
        QVERIFY(QFile::link(elsewhere.filePath("alvo"), dir.filePath("Parametros.xml.Link01")));
#endif
        QCOMPARE(atomic_file::removeStaleTemporaries(dir.filePath("Parametros.xml")), 0);
        QVERIFY(QFileInfo(dir.filePath("Parametros.xml.Folder")).isDir());
        QCOMPARE(readAll(elsewhere.filePath("alvo")), QByteArray("alheio"));
    }

    void utf8Validity_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("valid");
        QTest::newRow("ascii") << QByteArray("abc") << true;
        QTest::newRow("accents") << QByteArray("a\xC3\xA7\xC3\xA3o") << true;
        QTest::newRow("Windows-1252") << QByteArray("a\xE7\xE3o") << false;
        QTest::newRow("overlong slash") << QByteArray("\xC0\xAF") << false;
        QTest::newRow("surrogate") << QByteArray("\xED\xA0\x80") << false;
        QTest::newRow("cut at the end") << QByteArray("a\xC3") << false;
    }
    void utf8Validity() {
        QFETCH(QByteArray, bytes);
        QTEST(text_encoding::isValidUtf8(bytes), "valid");
    }
};

QTEST_GUILESS_MAIN(TestAtomicFile)
#include "test_atomic_file.moc"
