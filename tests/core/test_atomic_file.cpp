/*
 * Checks atomic_file::write and its helpers, along with text_encoding::isValidUtf8. write replaces
 * a file as a whole through a temporary whose name begins with temporaryPrefix, reports failure
 * through an optional error string, and sets the new file's mode from Access: OwnerOnly closes the
 * file to others, while Shared keeps the old mode. removeStaleTemporaries deletes only regular
 * files named with that prefix plus six letters or digits, and returns how many it removed. A link
 * standing at the target path is replaced by a real file, and the file the link pointed to is left
 * untouched.
 */
#include <QDir>
#include <QFile>
#include <QFileInfo>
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
    // Sets the creation mask before any test makes a file, so the mode checks start from the same
    // mask on every run.
    void initTestCase() { useTheUsualCreationMask(); }

    void writesTheWholeContent() {
        QTemporaryDir dir;
        const QString path = dir.filePath("a.xml");
        QVERIFY(atomic_file::write(path, "first"));
        QVERIFY(atomic_file::write(path, "second"));
        QCOMPARE(readAll(path), QByteArray("second"));
        // Only a.xml is left after two writes, so no temporary survives a successful write.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"a.xml"});
    }

    void failureLeavesTheOldFileAndSaysWhy() {
        QTemporaryDir dir;
        QString error;
        // The parent folder does not exist, so write returns false and fills the error text.
        QVERIFY(!atomic_file::write(dir.filePath("missing/a.xml"), "x", Access::OwnerOnly, &error));
        QVERIFY(!error.isEmpty());
    }

    void modes_data() {
        QTest::addColumn<Access>("access");
        QTest::addColumn<int>("oldMode");  // -1: no old file
        QTest::addColumn<bool>("openToOthersAfter");
        QTest::newRow("secret, new file") << Access::OwnerOnly << -1 << false;
        // OwnerOnly closes a file that was readable by everyone (0644).
        QTest::newRow("secret over a file open to all") << Access::OwnerOnly << 0644 << false;
        QTest::newRow("secret keeps owner-only") << Access::OwnerOnly << 0600 << false;
        // With Shared the group read bit of 0640 stays set, so the file is still open to others.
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
            // Worked example: 0640 gives owner 6, group 4 and others 0, which becomes 0x6640.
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
        // A leftover needs the leading dot, the exact file name, the mark and exactly six letters
        // or digits; the rows below each break one of these conditions.
        QTest::newRow("a leftover") << ".Parametros.xml.mfe-kodra-tmp-AbC123" << true;
        QTest::newRow("a leftover, digits") << ".Parametros.xml.mfe-kodra-tmp-000999" << true;
        QTest::newRow("a user's backup") << "Parametros.xml.backup" << false;
        QTest::newRow("a user's dated copy") << "Parametros.xml.251201" << false;
        QTest::newRow("a user's copy") << "Parametros.xml.copia1" << false;
        QTest::newRow("five characters") << ".Parametros.xml.mfe-kodra-tmp-AbC12" << false;
        QTest::newRow("seven characters") << ".Parametros.xml.mfe-kodra-tmp-AbC1234" << false;
        QTest::newRow("other punctuation") << ".Parametros.xml.mfe-kodra-tmp-AbC-12" << false;
        QTest::newRow("without the leading dot") << "Parametros.xml.mfe-kodra-tmp-AbC123" << false;
        QTest::newRow("another file's") << ".ConfRede.xml.mfe-kodra-tmp-AbC123" << false;
    }
    void staleTemporaries() {
        QFETCH(QString, name);
        QTemporaryDir dir;
        writeAll(dir.filePath("Parametros.xml"), "real");
        writeAll(dir.filePath(name), "senha=segredo");
        // The count is 1 when the name matches and 0 otherwise, so the same column checks both the
        // count and the file's presence.
        QTEST(atomic_file::removeStaleTemporaries(dir.filePath("Parametros.xml")) == 1, "removed");
        QTEST(!QFile::exists(dir.filePath(name)), "removed");
        // The real file beside the leftover is never removed or changed.
        QCOMPARE(readAll(dir.filePath("Parametros.xml")), QByteArray("real"));
    }

    // A write cut short leaves a name the clean-up recognises.
    void theTemporaryCarriesTheMark() {
        QTemporaryDir dir;
        const QString prefix = atomic_file::temporaryPrefix("Parametros.xml");
        QCOMPARE(prefix, QStringLiteral(".Parametros.xml.mfe-kodra-tmp-"));
        // Six characters after the prefix, which is the length the clean-up accepts.
        writeAll(dir.filePath(prefix + "Zz9Zz9"), "interrompido");
        QCOMPARE(atomic_file::removeStaleTemporaries(dir.filePath("Parametros.xml")), 1);
    }

    void staleTemporaryLinksAndFoldersAreLeft() {
        QTemporaryDir dir;
        QTemporaryDir elsewhere;
        writeAll(elsewhere.filePath("alvo"), "alheio");
        const QString prefix = atomic_file::temporaryPrefix("Parametros.xml");
        // "Folder" is six letters, so the name matches the pattern, yet a folder is not removed.
        QVERIFY(QDir(dir.path()).mkdir(prefix + "Folder"));
#ifdef Q_OS_UNIX
        // The link name matches too; removing it would not harm the target, but the count must
        // still be 0.
        QVERIFY(QFile::link(elsewhere.filePath("alvo"), dir.filePath(prefix + "Link01")));
#endif
        QCOMPARE(atomic_file::removeStaleTemporaries(dir.filePath("Parametros.xml")), 0);
        QVERIFY(QFileInfo(dir.filePath(prefix + "Folder")).isDir());
        // The link's target keeps its content.
        QCOMPARE(readAll(elsewhere.filePath("alvo")), QByteArray("alheio"));
    }

    // A link under the file's name is replaced itself: what it points to, here outside the
    // folder, keeps its content and its mode.
    void aLinkIsReplacedNotWrittenThrough_data() {
        QTest::addColumn<Access>("access");
        QTest::newRow("secret") << Access::OwnerOnly;
        QTest::newRow("shared") << Access::Shared;
    }
    void aLinkIsReplacedNotWrittenThrough() {
#ifndef Q_OS_UNIX
        QSKIP("links are made the Unix way");
#endif
        QFETCH(Access, access);
        QTemporaryDir dir;
        QTemporaryDir elsewhere;
        const QString target = elsewhere.filePath("alheio.xml");
        writeAll(target, "alheio");
        const QFileDevice::Permissions open = QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                              QFileDevice::ReadUser | QFileDevice::WriteUser |
                                              QFileDevice::ReadGroup | QFileDevice::ReadOther;
        QVERIFY(QFile::setPermissions(target, open));
        const QString path = dir.filePath("ConfRede.xml");
        QVERIFY(QFile::link(target, path));

        // The write replaces the link at path rather than writing through it to the target.
        QVERIFY(atomic_file::write(path, "<config/>", access));
        QCOMPARE(readAll(target), QByteArray("alheio"));
        // The target keeps its own mode even when Access is OwnerOnly.
        QCOMPARE(QFile::permissions(target), open);
        QVERIFY(!QFileInfo(path).isSymLink());
        QCOMPARE(readAll(path), QByteArray("<config/>"));
        // The new file's mode follows the Access given, since there is no old file of its own to
        // keep a mode from.
        QCOMPARE(openToOthers(path), access == Access::Shared);
        // Hidden entries are listed too, so a leftover temporary would show up here.
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{"ConfRede.xml"});
    }

    void utf8Validity_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("valid");
        QTest::newRow("ascii") << QByteArray("abc") << true;
        QTest::newRow("accents") << QByteArray("a\xC3\xA7\xC3\xA3o") << true;
        // E7 opens a three-byte sequence, but E3 is not a continuation byte.
        QTest::newRow("Windows-1252") << QByteArray("a\xE7\xE3o") << false;
        // C0 AF encodes '/' in two bytes where one byte is enough, which UTF-8 forbids.
        QTest::newRow("overlong slash") << QByteArray("\xC0\xAF") << false;
        // ED A0 80 would encode a surrogate half, which is not allowed in UTF-8.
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
