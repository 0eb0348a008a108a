// Reading a file the user named: the bytes of a regular file, and a clear refusal, at once, of
// anything else.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include "core/user_file.h"
#include "support/file_bytes.h"
#include "support/special_files.h"

namespace {

// What is put under the name the user gave.
enum class Entry {
    Regular,
    LinkToRegular,
    Fifo,
    LinkToFifo,
    Folder,
    DanglingLink,
    Missing,
    Device,
    // A file one byte over kMaxUserFileBytes, the limit the message row puts at 16777216 bytes.
    TooLarge
};

}  // namespace

// These declarations let the enums be stored in QTest data columns and read back with QFETCH.
Q_DECLARE_METATYPE(Entry)
Q_DECLARE_METATYPE(FileReadStatus)

class TestUserFile : public QObject {
    Q_OBJECT
private slots:
    // Links are followed to what they name. A pipe, or a device reached through a link, is refused
    // as not regular, but a folder reads as not found, the same as a dangling link or nothing.
    // Only Ok comes with no message.
    void entries_data() {
        QTest::addColumn<Entry>("entry");
        QTest::addColumn<FileReadStatus>("status");
        QTest::addColumn<QString>("message");  // %1: the path
        QTest::newRow("regular file") << Entry::Regular << FileReadStatus::Ok << QString();
        QTest::newRow("link to a regular file") << Entry::LinkToRegular << FileReadStatus::Ok << QString();
        QTest::newRow("pipe") << Entry::Fifo << FileReadStatus::NotRegular
                              << "Arquivo: %1 não é um arquivo comum e não foi lido.";
        QTest::newRow("link to a pipe") << Entry::LinkToFifo << FileReadStatus::NotRegular
                                        << "Arquivo: %1 não é um arquivo comum e não foi lido.";
        QTest::newRow("device") << Entry::Device << FileReadStatus::NotRegular
                                << "Arquivo: %1 não é um arquivo comum e não foi lido.";
        QTest::newRow("folder") << Entry::Folder << FileReadStatus::Missing
                                << "Arquivo: %1 não foi encontrado!";
        QTest::newRow("dangling link")
            << Entry::DanglingLink << FileReadStatus::Missing << "Arquivo: %1 não foi encontrado!";
        QTest::newRow("nothing") << Entry::Missing << FileReadStatus::Missing
                                 << "Arquivo: %1 não foi encontrado!";
        QTest::newRow("too large")
            << Entry::TooLarge << FileReadStatus::TooLarge
            << "Arquivo: %1 tem 16777217 bytes, acima do limite de 16777216 bytes, e não foi lido.";
    }
    void entries() {
#ifndef Q_OS_UNIX
        // QSKIP ends the slot here, so no row runs elsewhere.
        QSKIP("pipes, devices and links are made the Unix way");
#endif
        QFETCH(Entry, entry);
        QFETCH(FileReadStatus, status);
        QFETCH(QString, message);
        // real.xml and the pipe are made on every row so the link rows have targets. The entry
        // under test is always venda.xml.
        QTemporaryDir dir;
        const QString path = dir.filePath("venda.xml");
        const QString real = dir.filePath("real.xml");
        const QString fifo = dir.filePath("pipe");
        writeAll(real, "<CFe>\r\n</CFe>\r\n");
        QVERIFY(makeFifo(fifo));
        switch (entry) {
            case Entry::Regular:
                writeAll(path, "<CFe>\r\n</CFe>\r\n");
                break;
            case Entry::LinkToRegular:
                QVERIFY(QFile::link(real, path));
                break;
            case Entry::Fifo:
                QVERIFY(makeFifo(path));
                break;
            case Entry::LinkToFifo:
                QVERIFY(QFile::link(fifo, path));
                break;
            case Entry::Device:
                // /dev/zero is reached only through a link, so the refusal must come from what the
                // link leads to.
                QVERIFY(QFile::link(QStringLiteral("/dev/zero"), path));
                break;
            case Entry::Folder:
                QVERIFY(QDir(dir.path()).mkdir("venda.xml"));
                break;
            case Entry::DanglingLink:
                // nada.xml is never created, so the link dangles.
                QVERIFY(QFile::link(dir.filePath("nada.xml"), path));
                break;
            case Entry::Missing:
                break;
            case Entry::TooLarge: {
                QFile file(path);
                QVERIFY(file.open(QIODevice::WriteOnly));
                QVERIFY(file.resize(kMaxUserFileBytes + 1));  // sparse: no disk spent
                break;
            }
        }
        // The stored CRLF pairs are dropped, which is why an Ok row expects "<CFe></CFe>".
        const UserFile file = readUserFileWithoutLineBreaks(path);
        QCOMPARE(file.status, status);
        // Every status other than Ok must leave bytes empty, so a caller never sees partial
        // content.
        QCOMPARE(file.bytes, status == FileReadStatus::Ok ? QByteArray("<CFe></CFe>") : QByteArray());
        QCOMPARE(fileReadMessage(path, file), message.isEmpty() ? QString() : message.arg(path));
    }

    // Only CR and LF bytes are removed, including a lone CR. Blanks, tabs and bytes above 0x7F
    // pass unchanged, and an empty file is Ok with no bytes.
    void lineBreaksAreDroppedAndNothingElse_data() {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("three CRLF lines") << QByteArray("um\r\ndois\r\ntres\r\n") << QByteArray("umdoistres");
        QTest::newRow("three LF lines, no final break")
            << QByteArray("um\ndois\ntres") << QByteArray("umdoistres");
        QTest::newRow("bytes above 0x7F unchanged")
            << QByteArray("Ativa\xE7\xE3o\r\n\x80\xFF\x81") << QByteArray("Ativa\xE7\xE3o\x80\xFF\x81");
        QTest::newRow("lone CR, blanks and tabs") << QByteArray(" a\rb\t\r\n") << QByteArray(" ab\t");
        QTest::newRow("empty file") << QByteArray() << QByteArray();
    }
    void lineBreaksAreDroppedAndNothingElse() {
        QFETCH(QByteArray, content);
        QFETCH(QByteArray, expected);
        QTemporaryDir dir;
        writeAll(dir.filePath("assinatura.txt"), content);
        const UserFile file = readUserFileWithoutLineBreaks(dir.filePath("assinatura.txt"));
        QCOMPARE(file.status, FileReadStatus::Ok);
        QCOMPARE(file.bytes, expected);
        // readUserFile, unlike the WithoutLineBreaks form, returns the file byte for byte.
        QCOMPARE(readUserFile(dir.filePath("assinatura.txt")).bytes, content);
    }

    void unreadableFile() {
#ifndef Q_OS_UNIX
        QSKIP("file modes are Unix's");
#endif
        QTemporaryDir dir;
        const QString path = dir.filePath("venda.xml");
        // When /proc/self/mem exists, the test links to it; otherwise the file loses read
        // permission, and the test is skipped if the user can still open it.
        if (QFileInfo::exists(QStringLiteral("/proc/self/mem"))) {
            // A regular file that opens but cannot be read from its start, whoever reads it.
            QVERIFY(QFile::link(QStringLiteral("/proc/self/mem"), path));
        } else {
            writeAll(path, "<CFe/>");
            QVERIFY(QFile::setPermissions(path, QFileDevice::WriteOwner));
            if (QFile(path).open(QIODevice::ReadOnly)) QSKIP("the file modes do not bind this user");
        }
        const UserFile file = readUserFile(path);
        QCOMPARE(file.status, FileReadStatus::Unreadable);
        QCOMPARE(file.bytes, QByteArray());
        // An unreadable file has its own message: a fixed prefix followed by the path.
        QCOMPARE(fileReadMessage(path, file), QStringLiteral("Erro ao tentar acessar o arquivo: ") + path);
    }
};

QTEST_GUILESS_MAIN(TestUserFile)
#include "test_user_file.moc"
