/*
 * Tests ProfileFile, which reads and writes INI-style settings, against temporary files written
 * byte by byte with writeAll and checked with readAll. Reads match section and key names in any
 * case and trim blanks around values. They keep backslashes and quotes literally, decode
 * Windows-1252 unless a byte order mark names UTF-8 or UTF-16LE, and give the caller's default
 * when the file, section or key is absent. Writes produce CRLF lines and keep comments, odd lines
 * and the existing spelling of names. They return false without touching the disk for bad input or
 * special files.
 */
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "core/platform.h"
#include "core/profile_file.h"
#include "support/file_bytes.h"
#include "support/special_files.h"

class TestProfileFile : public QObject {
    Q_OBJECT
private slots:
    void readsByProfileRules_data() {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("expected");
        // This one buffer serves every row below. It mixes CRLF and a lone LF, a leading comment,
        // a commented-out ACESSO and an empty value.
        const QByteArray ini =
            "; comentario\r\n"
            "[DEFAULT]\r\n"
            "ACESSO=DLL\r\n"
            "[Integrador]\r\n"
            "  Diretorio =   C:\\Integrador\\n  \r\n"
            "Aspas=\"entre aspas\"\r\n"
            "Acento=S\xE3o Paulo\n"
            ";ACESSO=comentado\r\n"
            "Vazio=\r\n";
        QTest::newRow("plain") << ini << "DEFAULT"
                               << "ACESSO"
                               << "DLL";
        QTest::newRow("mixed case names") << ini << "default"
                                          << "acesso"
                                          << "DLL";
        // In the file, \n is a backslash followed by n, not a line break. Only the blanks around
        // the value go, giving C:\Integrador\n.
        QTest::newRow("backslashes literal, blanks trimmed") << ini << "INTEGRADOR"
                                                             << "DIRETORIO"
                                                             << "C:\\Integrador\\n";
        QTest::newRow("quotes kept") << ini << "Integrador"
                                     << "Aspas"
                                     << "\"entre aspas\"";
        // Acento ends in a lone LF and holds byte 0xE3, which must decode to ã without the line
        // break leaking into the value.
        QTest::newRow("Windows-1252 text, LF line end") << ini << "Integrador"
                                                        << "Acento"
                                                        << "São Paulo";
        QTest::newRow("empty value") << ini << "Integrador"
                                     << "Vazio"
                                     << "";
        // ACESSO exists only under [DEFAULT], and lookup is confined to the named section, so this
        // row gets the default.
        QTest::newRow("key of another section") << ini << "Integrador"
                                                << "ACESSO"
                                                << "<default>";
        // A line starting with ; is a comment even when it looks like a key.
        QTest::newRow("commented key") << QByteArray("[A]\r\n;K=1\r\n") << "A"
                                       << "K"
                                       << "<default>";
        QTest::newRow("missing section") << ini << "OUTRA"
                                         << "ACESSO"
                                         << "<default>";
    }
    void readsByProfileRules() {
        QFETCH(QByteArray, content);
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(QString, expected);
        QTemporaryDir dir;
        const QString path = dir.filePath("prog.ini");
        writeAll(path, content);
        // The "<default>" argument marks every miss. A row expecting it therefore proves the key
        // was not found rather than found empty, while the "empty value" row returns "".
        QCOMPARE(ProfileFile(path).readString(section, key, "<default>"), expected);
    }

    void missingFileGivesDefault() {
        QTemporaryDir dir;
        ProfileFile file(dir.filePath("nada.ini"));
        QVERIFY(!file.exists());
        QCOMPARE(file.readString("DEFAULT", "ACESSO", "x"), QString("x"));
        // Without a default argument a miss gives an empty string.
        QCOMPARE(file.readString("DEFAULT", "ACESSO"), QString());
    }

    void writesNewFileWithCrlf() {
        QTemporaryDir dir;
        ProfileFile file(dir.filePath("prog.ini"));
        // The first write creates the file and the second adds a new section after it. Each line
        // ends with CRLF and names are written as given.
        QVERIFY(file.writeString("DEFAULT", "ACESSO", "INTEGRADOR"));
        QVERIFY(file.writeString("INTEGRADOR", "DIRETORIO", "C:\\Integrador"));
        QVERIFY(file.exists());
        QCOMPARE(readAll(file.path()), QByteArray("[DEFAULT]\r\nACESSO=INTEGRADOR\r\n"
                                                  "[INTEGRADOR]\r\nDIRETORIO=C:\\Integrador\r\n"));
        // Reading back with lower-case names shows that writes and reads agree regardless of case.
        QCOMPARE(file.readString("integrador", "diretorio"), QString("C:\\Integrador"));
    }

    void rewriteKeepsCommentsAndSpelling() {
        QTemporaryDir dir;
        const QString path = dir.filePath("prog.ini");
        // The source uses LF only, mixed-case names, a key padded with blanks, a line with no =
        // and a blank line before [Outra].
        writeAll(path, "; mantido\n[Default]\nAcesso = DLL\nlinha estranha\n\n[Outra]\nx=1\n");
        ProfileFile file(path);
        // For an existing key only the value changes; "Acesso = " keeps its spelling and blanks.
        QVERIFY(file.writeString("DEFAULT", "ACESSO", "INTEGRADOR"));
        // A new key goes after the section's last non-blank line, landing before the blank line
        // above [Outra]. "Ação" is stored as the single bytes E7 and E3.
        QVERIFY(file.writeString("DEFAULT", "NOVA", "Ação"));
        QVERIFY(file.writeString("OUTRA", "X", "2"));
        // The whole file comes back with CRLF line ends, including lines no write touched.
        QCOMPARE(readAll(path),
                 QByteArray("; mantido\r\n[Default]\r\nAcesso = INTEGRADOR\r\nlinha estranha\r\n"
                            "NOVA=A\xE7\xE3o\r\n\r\n[Outra]\r\nx=2\r\n"));
        QCOMPARE(file.readString("default", "nova"), QString("Ação"));
    }

    // A file saved with a byte order mark (as Notepad does) is read and rewritten in its encoding.
    void keepsByteOrderMarkEncoding_data() {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QByteArray>("rewritten");
        QTest::newRow("UTF-8") << QByteArray("\xEF\xBB\xBF[DEFAULT]\r\nNOME=S\xC3\xA3o\r\n")
                               << QByteArray("\xEF\xBB\xBF[DEFAULT]\r\nNOME=S\xC3\xA3o\r\nACESSO=DLL\r\n");
        // Every character carries a zero byte, so the length must be given. It is 22: 2 bytes of
        // mark plus 10 characters times 2. With no final line break, the write adds one before
        // ACESSO=DLL, giving 2 + 24 × 2 = 50.
        QTest::newRow("UTF-16LE") << QByteArray("\xFF\xFE[\0D\0]\0\r\0\n\0N\0=\0S\0\xE3\0o\0", 22)
                                  << QByteArray(
                                         "\xFF\xFE[\0D\0]\0\r\0\n\0N\0=\0S\0\xE3\0o\0\r\0\n\0"
                                         "A\0C\0E\0S\0S\0O\0=\0D\0L\0L\0\r\0\n\0",
                                         50);
    }
    void keepsByteOrderMarkEncoding() {
        QFETCH(QByteArray, content);
        QFETCH(QByteArray, rewritten);
        QTemporaryDir dir;
        const QString path = dir.filePath("prog.ini");
        writeAll(path, content);
        ProfileFile file(path);
        // The UTF-16 row uses the short names D and N. Its first byte, 0xFF of the mark, tells the
        // rows apart.
        const QString section = content.startsWith("\xFF") ? "D" : "DEFAULT";
        const QString key = content.startsWith("\xFF") ? "N" : "NOME";
        // Both rows hold ã in their own encoding, C3 A3 in UTF-8 and E3 00 in UTF-16LE, and must
        // decode to the same text.
        QCOMPARE(file.readString(section, key), QString("São"));
        QVERIFY(file.writeString(section, "ACESSO", "DLL"));
        QCOMPARE(readAll(path), rewritten);
    }

    void unwritableGivesFalse_data() {
        QTest::addColumn<QString>("relativePath");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        // Missing parent folders are not created, so the write must fail.
        QTest::newRow("folder does not exist") << "nao/existe/prog.ini"
                                               << "ACESSO"
                                               << "DLL";
        QTest::newRow("path is a folder") << "."
                                          << "ACESSO"
                                          << "DLL";
        // A value holding CR LF would put a second line, X=1, into the file, so it is refused.
        QTest::newRow("line break in value") << "prog.ini"
                                             << "ACESSO"
                                             << "DLL\r\nX=1";
        // A key holding = would not read back as the same key, so it is refused.
        QTest::newRow("equals sign in key") << "prog.ini"
                                            << "A=B"
                                            << "DLL";
    }
    void unwritableGivesFalse() {
        QFETCH(QString, relativePath);
        QFETCH(QString, key);
        QFETCH(QString, value);
        QTemporaryDir dir;
        const QString path = QDir(dir.path()).filePath(relativePath);
        ProfileFile file(path);
        // The read that follows finds no ACESSO, which shows the refused write left nothing
        // behind, even at prog.ini.
        QVERIFY(!file.writeString("DEFAULT", key, value));
        QCOMPARE(file.readString("DEFAULT", "ACESSO", "<none>"), QString("<none>"));
    }

    // A pipe or device under the settings file's name reads as an unreadable file at once (a plain
    // read would wait on the pipe for ever, or read /dev/zero without end) and is never replaced.
    void specialFileIsUnreadableAndKept_data() {
        QTest::addColumn<QString>("kind");
        QTest::newRow("pipe") << "pipe";
        QTest::newRow("link to a pipe") << "link to a pipe";
        QTest::newRow("link to /dev/zero") << "link to /dev/zero";
        QTest::newRow("too large") << "too large";
    }
    void specialFileIsUnreadableAndKept() {
#ifndef Q_OS_UNIX
        // QSKIP returns from the test, so nothing below runs off Unix.
        QSKIP("pipes and links are made the Unix way");
#endif
        QFETCH(QString, kind);
        QTemporaryDir dir;
        const QString path = dir.filePath("prog.ini");
        QVERIFY(makeUnreadableFile(path, kind, "[DEFAULT]\r\nACESSO=DLL\r\n", 2 * 1024 * 1024));
        // The stamp is taken before and compared after, so any replacement or rewrite of the entry
        // shows as a change even when the call reports failure.
        const platform::EntryStamp before = platform::entryStamp(path);
        ProfileFile file(path);
        QCOMPARE(file.readString("DEFAULT", "ACESSO", "<none>"), QString("<none>"));
        // Writing must refuse rather than replace the special entry with a regular file.
        QVERIFY(!file.writeString("DEFAULT", "ACESSO", "INTEGRADOR"));
        QCOMPARE(platform::entryStamp(path), before);
    }

    // A link to a regular file is read through, as before; writing replaces the link itself.
    void linkToARegularFileIsRead() {
#ifndef Q_OS_UNIX
        QSKIP("links are made the Unix way");
#endif
        QTemporaryDir dir;
        const QString real = dir.filePath("real.ini");
        writeAll(real, "[DEFAULT]\r\nACESSO=DLL\r\n");
        const QString path = dir.filePath("prog.ini");
        QVERIFY(QFile::link(real, path));
        QCOMPARE(ProfileFile(path).readString("DEFAULT", "ACESSO"), QString("DLL"));
    }

    void integradorRoot_data() {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("expected");
        // An absent or empty DIRETORIO falls back to the platform's default root.
        QTest::newRow("absent") << QByteArray("[DEFAULT]\r\nACESSO=DLL\r\n")
                                << platform::defaultIntegradorRoot();
        QTest::newRow("empty") << QByteArray("[INTEGRADOR]\r\nDIRETORIO=\r\n")
                               << platform::defaultIntegradorRoot();
        QTest::newRow("Windows path")
            << QByteArray("[integrador]\r\ndiretorio=D:\\Servico\r\n") << "D:\\Servico";
        // A leading ~/ expands to the home folder. A Windows path is returned untouched even off
        // Windows, found under lower-case section and key names.
        QTest::newRow("home relative")
            << QByteArray("[INTEGRADOR]\r\nDIRETORIO=~/Int\r\n") << QDir::homePath() + "/Int";
    }
    void integradorRoot() {
        QFETCH(QByteArray, content);
        QFETCH(QString, expected);
        QTemporaryDir dir;
        writeAll(dir.filePath("prog.ini"), content);
        QCOMPARE(integradorRootFolder(ProfileFile(dir.filePath("prog.ini"))), expected);
    }
};

QTEST_GUILESS_MAIN(TestProfileFile)
#include "test_profile_file.moc"
