/*
 * Checks how integrador responses are read. decode turns raw response bytes into text, picking the
 * encoding by byte-order mark. parse pulls Identificador, retorno and Erro into an optional
 * Content, identifierValue turns an identifier into an integer, and RemoveEscapes strips backslash
 * escapes. The fixture's responseDocument builds the response bytes in each ResponseEncoding. The
 * parse rows show which shapes of retorno are accepted: one text, one CDATA section (blanks around
 * it allowed) or entities. Mixed text and CDATA, two sections, a nested element, a comment, a
 * cut-off file and non-XML give no content.
 */
#include <QTest>

#include "core/ansi_codec.h"
#include "device/integrador_response.h"
#include "core/remove_escapes.h"
#include "integrador_fixture.h"

// Registers ResponseEncoding so it can be a QTest data column.
Q_DECLARE_METATYPE(ResponseEncoding)

using integrador_response::Content;

class TestIntegradorResponse : public QObject {
    Q_OBJECT
private slots:
    void decodesByItsByteOrderMark_data() {
        QTest::addColumn<ResponseEncoding>("encoding");
        QTest::newRow("UTF-8 with BOM") << ResponseEncoding::Utf8WithBom;
        QTest::newRow("UTF-16 LE with BOM") << ResponseEncoding::Utf16LeWithBom;
        QTest::newRow("UTF-16 BE with BOM") << ResponseEncoding::Utf16BeWithBom;
        QTest::newRow("Windows-1252") << ResponseEncoding::Windows1252;
    }
    void decodesByItsByteOrderMark() {
        QFETCH(ResponseEncoding, encoding);
        // The non-ASCII letters make a wrong decoding visible in the comparison.
        const QString retorno = QStringLiteral("123456|08000|Ativação em operação|||");
        const auto content = integrador_response::parse(
            integrador_response::decode(responseDocument(QStringLiteral("00000042"), retorno, {}, encoding)));
        QVERIFY(content);
        QCOMPARE(content->identificador, QStringLiteral("00000042"));
        QCOMPARE(content->retorno, retorno);
        QCOMPARE(content->erro, QString());
    }

    void utf8WithoutBomPassesByteForByte() {
        // The declaration says utf-8, but without a mark every byte is one character; the caller
        // re-reads device texts as UTF-8 later, as it does with the driver library's answers.
        const QString retorno = QStringLiteral("1|08000|Ativação|");
        const auto content = integrador_response::parse(
            integrador_response::decode(responseDocument("1", retorno, {}, ResponseEncoding::Utf8)));
        QVERIFY(content);
        // Mapping each character back to one byte must restore the UTF-8 bytes, e.g. 'ç' arrives
        // as two characters that fromUnicode turns back into its two UTF-8 bytes.
        QCOMPARE(ansi::fromUnicode(content->retorno), retorno.toUtf8());
    }

    void readsTheThreeElements_data() {
        QTest::addColumn<QString>("xml");
        QTest::addColumn<bool>("parses");
        QTest::addColumn<QString>("identificador");
        QTest::addColumn<QString>("retorno");
        QTest::addColumn<QString>("erro");

        const QString id = QStringLiteral("<Identificador><Valor>7</Valor></Identificador>");
        auto doc = [](const QString& inner) {
            return QStringLiteral("<Integrador>%1</Integrador>").arg(inner);
        };
        QTest::newRow("plain text") << doc(id + "<Resposta><retorno>a|b</retorno></Resposta>") << true << "7"
                                    << "a|b"
                                    << "";
        QTest::newRow("cdata") << doc(id + "<Resposta><retorno><![CDATA[a<b>|c]]></retorno></Resposta>")
                               << true << "7"
                               << "a<b>|c"
                               << "";
        // Blanks around a single CDATA section are dropped, unlike non-blank text beside CDATA,
        // which makes parse fail.
        QTest::newRow("cdata among blanks")
            << doc(id + "<Resposta><retorno>\r\n  <![CDATA[x]]>\r\n</retorno></Resposta>") << true << "7"
            << "x"
            << "";
        QTest::newRow("entities") << doc(id + "<Resposta><retorno>a&amp;b&lt;c&#233;</retorno></Resposta>")
                                  << true << "7"
                                  << "a&b<cé"
                                  << "";
        QTest::newRow("error") << doc(id + "<Erro><Valor>Falha &quot;x&quot;</Valor></Erro>") << true << "7"
                               << ""
                               << "Falha \"x\"";
        // Missing elements still parse and leave the fields empty.
        QTest::newRow("missing elements") << doc("<Resposta/>") << true << ""
                                          << ""
                                          << "";
        // Elements under a root other than Integrador are not read, though the document still
        // parses.
        QTest::newRow("other root") << "<Outro><Resposta><retorno>a</retorno></Resposta></Outro>" << true
                                    << ""
                                    << ""
                                    << "";
        // From here on each row expects parse to return an empty optional.
        QTest::newRow("nested element")
            << doc(id + "<Resposta><retorno>a<b/></retorno></Resposta>") << false << ""
            << ""
            << "";
        QTest::newRow("text and cdata")
            << doc(id + "<Resposta><retorno>a<![CDATA[b]]></retorno></Resposta>") << false << ""
            << ""
            << "";
        QTest::newRow("two cdata sections")
            << doc(id + "<Resposta><retorno><![CDATA[a]]><![CDATA[b]]></retorno></Resposta>") << false << ""
            << ""
            << "";
        QTest::newRow("text split by a comment")
            << doc(id + "<Resposta><retorno>a<!-- x -->b</retorno></Resposta>") << false << ""
            << ""
            << "";
        // chopped(5) removes "ador>", leaving the file ending in "</Integr", so the document is
        // incomplete.
        QTest::newRow("cut short") << doc(id + "<Resposta><retorno>a</retorno></Resposta>").chopped(5)
                                   << false << ""
                                   << ""
                                   << "";
        QTest::newRow("not xml") << "{\"retorno\": 1}" << false << ""
                                 << ""
                                 << "";
        QTest::newRow("empty file") << "" << false << ""
                                    << ""
                                    << "";
    }
    void readsTheThreeElements() {
        QFETCH(QString, xml);
        QFETCH(bool, parses);
        const std::optional<Content> content = integrador_response::parse(xml);
        // Rows that fail check only the outcome; the fields are compared only when content exists.
        QCOMPARE(bool(content), parses);
        if (!content) return;
        QTEST(content->identificador, "identificador");
        QTEST(content->retorno, "retorno");
        QTEST(content->erro, "erro");
    }

    void identifiersCompareAsIntegers_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qint64>("value");
        // Leading zeros are ignored, so "00000123", "123" and "0000000000123" all give 123; empty
        // or non-digit text gives -1.
        QTest::newRow("eight digits") << "00000123" << qint64(123);
        QTest::newRow("no zeros") << "123" << qint64(123);
        QTest::newRow("more zeros") << "0000000000123" << qint64(123);
        QTest::newRow("largest") << "99999998" << qint64(99999998);
        QTest::newRow("empty") << "" << qint64(-1);
        QTest::newRow("letters") << "12a" << qint64(-1);
    }
    void identifiersCompareAsIntegers() {
        QFETCH(QString, text);
        QTEST(integrador_response::identifierValue(text), "value");
    }

    void removeEscapes_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("result");
        // A backslash before a quote keeps the quote. Any other escaped character, including n, t,
        // '/' and a second backslash, is dropped along with its backslash, and so is a trailing
        // lone backslash.
        QTest::newRow("quote kept, n dropped") << "a\\\"b\\n"
                                               << "a\"b";
        QTest::newRow("trailing backslash") << "abc\\"
                                            << "abc";
        QTest::newRow("escaped backslash") << "a\\\\b"
                                           << "ab";
        QTest::newRow("slash and tab") << "x\\/y\\tz"
                                       << "xyz";
        // Escaped quotes in JSON-like text come back as plain quotes, so the braces and colon stay
        // as they were.
        QTest::newRow("json-like") << "{\\\"k\\\":\\\"v\\\"}"
                                   << "{\"k\":\"v\"}";
        QTest::newRow("nothing to do") << "sem escapes"
                                       << "sem escapes";
        QTest::newRow("only a backslash") << "\\"
                                          << "";
        QTest::newRow("empty") << ""
                               << "";
    }
    void removeEscapes() {
        QFETCH(QString, text);
        QTEST(RemoveEscapes(text), "result");
    }
};

// Runs the response tests without a GUI; the .moc include is needed because the Q_OBJECT class is
// declared in this .cpp file.
QTEST_GUILESS_MAIN(TestIntegradorResponse)
#include "test_integrador_response.moc"
