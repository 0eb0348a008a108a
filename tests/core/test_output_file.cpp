// Writing a file the user named: a regular file is written (a link followed to it); anything else
// under the name is refused and left exactly as it was.
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include "core/output_file.h"
#include "support/file_bytes.h"
#include "support/file_modes.h"
#include "support/output_targets.h"

using atomic_file::Access;

class TestOutputFile : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { useTheUsualCreationMask(); }

    // Each row names a kind of entry that makeOutputTarget puts under the output name;
    // isWritableTarget then decides whether the test expects Written or Refused.
    void targets_data() {
        QTest::addColumn<OutputTarget>("kind");
        QTest::newRow("regular file") << OutputTarget::Regular;
        QTest::newRow("missing file") << OutputTarget::Missing;
        QTest::newRow("link to a regular file") << OutputTarget::LinkToRegular;
        QTest::newRow("link to nothing") << OutputTarget::LinkToNothing;
        QTest::newRow("FIFO") << OutputTarget::Fifo;
        QTest::newRow("character device") << OutputTarget::CharDevice;
        QTest::newRow("link to a character device") << OutputTarget::LinkToDevice;
        QTest::newRow("socket") << OutputTarget::Socket;
        QTest::newRow("folder") << OutputTarget::Folder;
    }
    void targets() {
        QFETCH(OutputTarget, kind);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("saida.txt"));
        // An empty return means the entry was made. Any other return is the reason it can't be
        // made here, and the row is skipped instead of failed.
        if (const QString skip = makeOutputTarget(kind, path); !skip.isEmpty()) QSKIP(qPrintable(skip));
        // Taken before writing, so a refusal can be shown to leave every entry in the folder
        // unchanged.
        const auto before = folderState(dir.path());

        QString reason;
        const output_file::Result result = output_file::write(path, "novo", Access::Shared, &reason);

        if (isWritableTarget(kind)) {
            QCOMPARE(result, output_file::Result::Written);
            QCOMPARE(readAll(writtenFile(kind, path)), QByteArray("novo"));
            // writtenFile gives the file the content should land in; it differs from path only
            // when the name is a link, and then it is the link's target.
            const bool link = writtenFile(kind, path) != path;
            QCOMPARE(QFileInfo(path).isSymLink(), link);  // the link is kept, not replaced
            // One entry for a plain file and two for a link and its target, so any leftover entry
            // beside them fails the test.
            QCOMPARE(
                QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).size(),
                link ? 2 : 1);
        } else {
            QCOMPARE(result, output_file::Result::Refused);
            // A refusal must tell the user that nothing was written.
            QVERIFY2(reason.contains(QStringLiteral("nada foi gravado")), qPrintable(reason));
            QCOMPARE(folderState(dir.path()), before);
        }
    }

    // A report is owner-only: a new file from the start, an existing one loses others' access.
    void ownerOnly_data() {
        QTest::addColumn<OutputTarget>("kind");
        QTest::newRow("new file") << OutputTarget::Missing;
        QTest::newRow("file open to all") << OutputTarget::Regular;
        QTest::newRow("link to a file open to all") << OutputTarget::LinkToRegular;
    }
    void ownerOnly() {
#ifndef Q_OS_UNIX
        QSKIP("file modes are Unix's");
#endif
        QFETCH(OutputTarget, kind);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("relatorio.html"));
        QCOMPARE(makeOutputTarget(kind, path), QString());
        // The existing file must start open to others, or the check after the write would pass
        // without write changing anything.
        if (kind != OutputTarget::Missing) QVERIFY(openToOthers(writtenFile(kind, path)));
        QCOMPARE(output_file::write(path, "<html/>", Access::OwnerOnly), output_file::Result::Written);
        // Checked through writtenFile, so for a link it is the target's mode that must have lost
        // others' access, not the link's.
        QVERIFY(!openToOthers(writtenFile(kind, path)));
        QCOMPARE(readAll(writtenFile(kind, path)), QByteArray("<html/>"));
    }

    // The metrics' -o: the same targets, the same refusals, but the new content is renamed into place.
    void replace_data() {
        // The same rows as targets, so replace faces exactly the targets and refusals that write
        // does.
        targets_data();
    }
    void replace() {
        QFETCH(OutputTarget, kind);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("mfe.prom"));
        if (const QString skip = makeOutputTarget(kind, path); !skip.isEmpty()) QSKIP(qPrintable(skip));
        const auto before = folderState(dir.path());

        QString reason;
        const output_file::Result result = output_file::replace(path, "novo\n", &reason);

        if (isWritableTarget(kind)) {
            QCOMPARE(result, output_file::Result::Written);
            QCOMPARE(readAll(writtenFile(kind, path)), QByteArray("novo\n"));
            const bool link = writtenFile(kind, path) != path;
            QCOMPARE(QFileInfo(path).isSymLink(), link);
            // No temporary file left beside it.
            QCOMPARE(
                QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).size(),
                link ? 2 : 1);
        } else {
            QCOMPARE(result, output_file::Result::Refused);
            QVERIFY2(reason.contains(QStringLiteral("nada foi gravado")), qPrintable(reason));
            QCOMPARE(folderState(dir.path()), before);
        }
    }

    // Renamed into place, not rewritten: a reader that had the old file open still reads it whole,
    // and the file keeps its mode.
    void replaceIsOneStep() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("mfe.prom"));
        QCOMPARE(makeOutputTarget(OutputTarget::Regular, path), QString());
        // An unusual mode is set first, so the final check shows replace carried this mode over
        // instead of giving the new file a default one.
        QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther));
        QFile leitor(path);
        // Opened before replace: once the new content is renamed into place, this handle still
        // refers to the old file.
        QVERIFY(leitor.open(QIODevice::ReadOnly));

        QCOMPARE(output_file::replace(path, "novo\n"), output_file::Result::Written);

        // olderContent is what makeOutputTarget put into the regular file, read whole through the
        // old handle.
        QCOMPARE(leitor.readAll(), olderContent());
        QCOMPARE(readAll(path), QByteArray("novo\n"));
#ifdef Q_OS_UNIX
        // The User flags show up beside the Owner ones because the file belongs to the current
        // user.
        QCOMPARE(QFile::permissions(path), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser |
                                               QFile::WriteUser | QFile::ReadOther);
#endif
    }

    void failureSaysWhy() {
        QTemporaryDir dir;
        QString reason;
        // The folder sem-pasta is never made, so the file can't be opened; this gives Failed, not
        // Refused, and a reason.
        QCOMPARE(
            output_file::write(dir.filePath(QStringLiteral("sem-pasta/x.txt")), "x", Access::Shared, &reason),
            output_file::Result::Failed);
        QVERIFY(!reason.isEmpty());
        // Cleared so the next check shows that replace fills in the reason itself.
        reason.clear();
        QCOMPARE(output_file::replace(dir.filePath(QStringLiteral("sem-pasta/x.prom")), "x", &reason),
                 output_file::Result::Failed);
        QVERIFY(!reason.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestOutputFile)
#include "test_output_file.moc"
