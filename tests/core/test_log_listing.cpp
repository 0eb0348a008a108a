// The log page's two views of the device log, and how a memo is written to a file.
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "core/log_listing.h"
#include "core/memo_file.h"

namespace {

// Marker that opens a SuperLog block in the device log; kFim closes it.
const QByteArray kInicio = "SAT|info|================= SuperLog KODRA ==================";
const QByteArray kFim = "SAT|info|===================================================";

// A log line: 14 digits of time stamp, a pipe, the text and a line feed.
QByteArray linha(const QByteArray& texto) {
    return "20240131235959|" + texto + "\n";
}
// A complete block: start marker, one content line, end marker.
QByteArray bloco(const QByteArray& conteudo) {
    return linha(kInicio) + linha("SAT|info|" + conteudo) + linha(kFim);
}

// The middle one of the five lines that linhasDoSuperLog returns when it finds no complete block.
const QString kSemSuperLog = QStringLiteral("Não foi encontrado SuperLog neste trecho do Log");
// A shown line is the log line without its first 24 characters, after three blanks.
// "20240131235959|SAT|info|" is 14 + 1 + 9 = 24 characters, so only the marker text remains.
const QString kAbre = QStringLiteral("   ================= SuperLog KODRA ==================");
const QString kFecha = QStringLiteral("   ===================================================");

}  // namespace

class TestLogListing : public QObject {
    Q_OBJECT
private slots:
    void superLog_data() {
        QTest::addColumn<QByteArray>("log");
        QTest::addColumn<QStringList>("expected");
        // Five lines: two empty ones, the message, two empty ones.
        const QStringList notFound{QString(), QString(), kSemSuperLog, QString(), QString()};
        // Only the block is listed, after an empty line; the lines around it are left out.
        QTest::newRow("one block among other lines")
            << linha("SAT|info|ligado") + bloco("Serie 900004019") + linha("SAT|info|depois")
            << QStringList{QString(), kAbre, QStringLiteral("   Serie 900004019"), kFecha};
        // With two complete blocks, only the last is shown.
        QTest::newRow("two blocks: the last one")
            << bloco("primeiro") + linha("SAT|info|meio") + bloco("segundo")
            << QStringList{QString(), kAbre, QStringLiteral("   segundo"), kFecha};
        // When the last start marker has no end after it, the earlier complete block is not shown
        // either: the result is the not-found message.
        QTest::newRow("last start has no end")
            << bloco("completo") + linha(kInicio) + linha("SAT|info|cortado") << notFound;
        // A start marker on the very first line is found, and so is an end marker with no line
        // feed after it. A block with no content gives only the two markers.
        QTest::newRow("start on the first line, no line feed at the end")
            << "00000000000000|" + kInicio + "\n" + linha(kFim).chopped(1)
            << QStringList{QString(), kAbre, kFecha};
        // "curta" is shorter than the 24 characters cut off and leaves three blanks. 24 x's leave
        // nothing after the blanks, while 25 y's leave one y.
        QTest::newRow("short lines") << linha(kInicio) + "curta\n" + QByteArray(24, 'x') + "\n" +
                                            QByteArray(25, 'y') + "\n" + linha(kFim)
                                     << QStringList{QString(),
                                                    kAbre,
                                                    QStringLiteral("   "),
                                                    QStringLiteral("   "),
                                                    QStringLiteral("   y"),
                                                    kFecha};
        // The bytes are read as UTF-8, and the CR before each line feed is removed.
        QTest::newRow("UTF-8 letters and CR LF line ends")
            << QByteArray(linha(kInicio).chopped(1) + "\r\n" +
                          linha("SAT|info|Situação: ativado").chopped(1) + "\r\n" + linha(kFim))
            << QStringList{QString(), kAbre, QStringLiteral("   Situação: ativado"), kFecha};
        QTest::newRow("no SuperLog") << linha("SAT|info|nada") << notFound;
        // An empty log gives the not-found lines.
        QTest::newRow("empty log") << QByteArray() << notFound;
    }
    void superLog() {
        QFETCH(QByteArray, log);
        QFETCH(QStringList, expected);
        QCOMPARE(linhasDoSuperLog(log), expected);
    }

    void wholeLog_data() {
        QTest::addColumn<QByteArray>("log");
        QTest::addColumn<QStringList>("expected");
        // linhasDoLog ends every listing with a line of 54 dashes, even for an empty log.
        const QString fecho(54, QLatin1Char('-'));
        QTest::newRow("lines and the closing line")
            << QByteArray("a\nb\n") << QStringList{QStringLiteral("a"), QStringLiteral("b"), fecho};
        // A missing final line feed still yields the last line, and an empty line in the middle
        // stays an empty entry.
        QTest::newRow("no final line feed, an empty line kept")
            << QByteArray("a\n\nb")
            << QStringList{QStringLiteral("a"), QString(), QStringLiteral("b"), fecho};
        QTest::newRow("CR LF and UTF-8")
            << QByteArray("Opera\xC3\xA7\xC3\xA3o\r\nfim\r\n")
            << QStringList{QStringLiteral("Operação"), QStringLiteral("fim"), fecho};
        // Empty input gives only the closing line, with no empty first line.
        QTest::newRow("empty") << QByteArray() << QStringList{fecho};
    }
    void wholeLog() {
        QFETCH(QByteArray, log);
        QFETCH(QStringList, expected);
        QCOMPARE(linhasDoLog(log), expected);
    }

    // Strict Base64: what is not Base64 gives nothing rather than garbage.
    void logFieldIsBase64_data() {
        // decodificaLog takes the log field as text and returns bytes only when the whole field is
        // strict Base64.
        QTest::addColumn<QString>("field");
        QTest::addColumn<bool>("decoded");
        QTest::addColumn<QByteArray>("log");
        QTest::newRow("padded") << "bGluaGEK" << true << QByteArray("linha\n");
        QTest::newRow("with padding") << "bGluaGEKZg==" << true << QByteArray("linha\nf");
        // Line breaks between groups are skipped.
        QTest::newRow("wrapped in lines") << "bGlu\r\naGEK\r\n" << true << QByteArray("linha\n");
        // An empty field decodes to empty bytes, which still counts as decoded.
        QTest::newRow("empty") << "" << true << QByteArray();
        QTest::newRow("a character outside the alphabet") << "bGluaGE*" << false << QByteArray();
        // The URL-safe alphabet's characters are refused.
        QTest::newRow("URL alphabet") << "bGlu_GEK" << false << QByteArray();
        // Seven characters leave the last group of four incomplete.
        QTest::newRow("a group cut short") << "bGluaGE" << false << QByteArray();
        // Padding is accepted only at the end.
        QTest::newRow("padding in the middle") << "Zg==bGluaGEK" << false << QByteArray();
        // A character with no single-byte form in the code page makes the whole field fail.
        QTest::newRow("outside the code page") << QString::fromUtf8("bGluaGE€") << false << QByteArray();
    }
    void logFieldIsBase64() {
        QFETCH(QString, field);
        QFETCH(bool, decoded);
        QFETCH(QByteArray, log);
        const std::optional<QByteArray> bytes = decodificaLog(field);
        QCOMPARE(bytes.has_value(), decoded);
        if (decoded) QCOMPARE(*bytes, log);
    }

    // When every character fits the single-byte code page, bytesDoMemo writes each line in it
    // followed by CR LF. One character that does not fit turns the whole memo into UTF-8 with a
    // byte order mark, not just its own line.
    void memoBytes_data() {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("code page") << QStringList{QStringLiteral("Situação"), QStringLiteral("€")}
                                   << QByteArray("Situa\xE7\xE3o\r\n\x80\r\n");
        QTest::newRow("outside the code page: UTF-8 with a mark")
            << QStringList{QStringLiteral("Situação"), QStringLiteral("Ω")}
            << QByteArray("\xEF\xBB\xBFSitua\xC3\xA7\xC3\xA3o\r\n\xCE\xA9\r\n");
        // No lines give no bytes, not even a mark.
        QTest::newRow("nothing") << QStringList{} << QByteArray();
    }
    void memoBytes() {
        QFETCH(QStringList, lines);
        QFETCH(QByteArray, bytes);
        QCOMPARE(bytesDoMemo(lines), bytes);
    }

    // The second, shorter write must replace the file. Writing over it in place would leave the
    // tail of the first line behind.
    void savingRewritesTheFileOrSaysWhyNot() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("log.txt"));
        QCOMPARE(gravaMemo(path, {QStringLiteral("primeiro, mais longo")}), output_file::Result::Written);
        QCOMPARE(gravaMemo(path, {QStringLiteral("segundo")}), output_file::Result::Written);
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("segundo\r\n"));
        QString motivo;
        // A missing folder gives Result::Failed and fills motivo. The reason pointer is optional,
        // as the earlier calls show.
        QCOMPARE(gravaMemo(dir.filePath(QStringLiteral("sem-pasta/log.txt")), {QStringLiteral("x")}, &motivo),
                 output_file::Result::Failed);
        QVERIFY(!motivo.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestLogListing)
#include "test_log_listing.moc"
