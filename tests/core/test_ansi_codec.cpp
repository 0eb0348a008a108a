/*
 * Checks the ansi codec, which turns single bytes into Unicode text and back through one code
 * page, and reReadAsUtf8, which recovers UTF-8 text that was decoded one byte per character. The
 * cases cover all 256 bytes, named code page entries, characters the page cannot hold, and empty
 * input.
 */
#include <QTest>

#include "core/ansi_codec.h"

class TestAnsiCodec : public QObject {
    Q_OBJECT
private slots:
    // Lossless in both directions only because even the unassigned bytes get a character of their
    // own, as the 0x81 and 0x9D rows show.
    void everyByteRoundTrips() {
        QByteArray all;
        for (int b = 0; b < 256; ++b) all.append(char(b));
        const QString text = ansi::toUnicode(all);
        // Each byte gives exactly one character, so 256 bytes give 256 characters.
        QCOMPARE(text.size(), 256);
        QCOMPARE(ansi::fromUnicode(text), all);
    }
    void mapsTheCodePage_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        QTest::newRow("euro") << QByteArray("\x80") << QString(QChar(0x20AC));
        QTest::newRow("unassigned 81") << QByteArray("\x81") << QString(QChar(0x0081));
        QTest::newRow("unassigned 9D") << QByteArray("\x9D") << QString(QChar(0x009D));
        QTest::newRow("accents") << QByteArray("Ativa\xE7\xE3o") << QStringLiteral("Ativação");
        QTest::newRow("quotes") << QByteArray("\x93x\x94") << QStringLiteral("“x”");
    }
    void mapsTheCodePage() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        QCOMPARE(ansi::toUnicode(bytes), text);
        // Each row is checked both ways, so a mapping that only decodes correctly still fails.
        QCOMPARE(ansi::fromUnicode(text), bytes);
    }
    void unmappableBecomesQuestionMark() {
        // One unmappable character gives one '?' byte, so the output keeps one byte per character.
        QCOMPARE(ansi::fromUnicode(QStringLiteral("a\u4E2Db")), QByteArray("a?b"));
    }
    void reReadsUtf8WidenedByteByByte() {
        // The UTF-8 bytes C3 A7 are first widened into two separate characters; reReadAsUtf8 turns
        // each character back into its byte and decodes the pair as ç.
        const QString widened = ansi::toUnicode(QByteArray("opera\xC3\xA7\xC3\xA3o"));
        QCOMPARE(ansi::reReadAsUtf8(widened), QStringLiteral("operação"));
        // Already-decoded text (a service answer in UTF-8 with byte-order mark) stays as it is.
        QCOMPARE(ansi::reReadAsUtf8(QStringLiteral("opera\u00E7\u00E3o")),
                 QStringLiteral("opera\u00E7\u00E3o"));
        // Empty in gives empty out.
        QCOMPARE(ansi::reReadAsUtf8(QString()), QString());
    }
};

QTEST_GUILESS_MAIN(TestAnsiCodec)
#include "test_ansi_codec.moc"
