// The emulated device's Windows-1252 converter, held against the program's: the two are separate
// code, and a caller's text must reach the device as the program meant it.

#include <QTest>

#include "core/ansi_codec.h"
#include "text_utils.h"
#include "windows1252.h"

namespace cp1252 = mfe_emu::windows1252;

namespace {

// Copies the bytes using the view's explicit size, so a NUL inside the data is kept. The
// converter's std::string results can then be compared with the program's QByteArray results.
std::string bytes(QByteArrayView b) {
    return std::string(b.data(), std::size_t(b.size()));
}

}  // namespace

class TestEmulatorWindows1252 : public QObject {
    Q_OBJECT
private slots:
    // For each of the 256 single-byte inputs, the emulator's decoding must match ansi::toUnicode,
    // and encoding the result must give back that same byte. This includes bytes the page leaves
    // unassigned, such as 0x81.
    void everyByteDecodesAsTheProgramDecodesItAndComesBack() {
        for (int b = 0; b < 256; ++b) {
            const std::string one(1, char(b));
            const std::string utf8 = cp1252::toUtf8(one);
            QCOMPARE(QString::fromStdString(utf8), ansi::toUnicode(QByteArray(1, char(b))));
            QCOMPARE(cp1252::fromUtf8(utf8), one);
        }
    }

    void everyCharacterEncodesAsTheProgramEncodesIt() {
        // Covers every code point below U+10000 except 0 and the surrogates. Characters beyond
        // that range are covered only by the four-byte row of the table below.
        for (char32_t c = 1; c < 0x10000; ++c) {
            if (c >= 0xD800 && c <= 0xDFFF) continue;  // no character of its own
            const QString text = QString::fromUcs4(&c, 1);
            QCOMPARE(cp1252::fromUtf8(text.toStdString()), bytes(ansi::fromUnicode(text)));
        }
    }

    void outsideTheCodePageAndMalformedInput_data() {
        QTest::addColumn<QByteArray>("utf8");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("accents") << QByteArray("a\xC3\xA7\xC3\xA3o") << QByteArray("a\xE7\xE3o");
        QTest::newRow("euro and quotes") << QByteArray("\xE2\x82\xAC\xE2\x80\x9C") << QByteArray("\x80\x93");
        QTest::newRow("unassigned byte's character") << QByteArray("\xC2\x81") << QByteArray("\x81");
        QTest::newRow("C1 character the page replaces") << QByteArray("\xC2\x80") << QByteArray("?");
        QTest::newRow("outside the page") << QByteArray("x\xC4\x80y") << QByteArray("x?y");
        QTest::newRow("four-byte character") << QByteArray("\xF0\x9F\x98\x80!") << QByteArray("?!");
        QTest::newRow("lone continuation") << QByteArray("a\x80z") << QByteArray("a?z");
        QTest::newRow("cut at the end") << QByteArray("a\xC3") << QByteArray("a?");
        QTest::newRow("overlong") << QByteArray("\xC0\xAF") << QByteArray("??");
        QTest::newRow("surrogate") << QByteArray("\xED\xA0\x80") << QByteArray("???");
        QTest::newRow("empty") << QByteArray() << QByteArray();
    }
    void outsideTheCodePageAndMalformedInput() {
        QFETCH(QByteArray, utf8);
        QFETCH(QByteArray, expected);
        QCOMPARE(cp1252::fromUtf8(bytes(utf8)), bytes(expected));
    }

    // The device takes valid UTF-8 as it is and anything else as Windows-1252.
    void deviceTextReading() {
        QCOMPARE(mfe_emu::text::toUtf8("a\xC3\xA7o"), std::string("a\xC3\xA7o"));
        // E7 would open a three-byte sequence but is followed by 'o', so the text is not valid
        // UTF-8. Its bytes are then read as Windows-1252: E7 becomes ç (C3 A7) and 80 becomes €
        // (E2 82 AC).
        QCOMPARE(mfe_emu::text::toUtf8("a\xE7o\x80"), std::string("a\xC3\xA7o\xE2\x82\xAC"));
    }
};

QTEST_GUILESS_MAIN(TestEmulatorWindows1252)
#include "test_emulator_windows1252.moc"
