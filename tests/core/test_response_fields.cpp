/*
 * Tests how |-separated responses split into CamposRetorno fields and the texts built from them.
 * Splitting keeps every place, empty ones included, and treats quotes as ordinary characters.
 * Empty text gives no fields. Reading a missing field with at throws CampoAusente, while value
 * gives an empty string. textoStatus masks secrets before cutting at 110 characters, and
 * mensagemSefaz builds window text only when a code is present.
 */
#include <QTest>

#include "core/ansi_codec.h"
#include "core/response_fields.h"

class TestResponseFields : public QObject {
    Q_OBJECT
private slots:
    void splitsKeepingEveryPlace_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("fields");
        // N separators give N+1 fields: the four | here give five, the last two empty.
        QTest::newRow("trailing empties")
            << QStringLiteral("123|08000|msg||") << QStringList{"123", "08000", "msg", "", ""};
        // Empty text gives no fields rather than one empty field, while a lone | gives two.
        QTest::newRow("empty") << QString() << QStringList{};
        QTest::newRow("one separator") << QStringLiteral("|") << QStringList{"", ""};
        QTest::newRow("no separator") << QStringLiteral("Diretórios\n\rx") << QStringList{"Diretórios\n\rx"};
        QTest::newRow("quotes ordinary") << QStringLiteral("\"a|b\"") << QStringList{"\"a", "b\""};
    }
    void splitsKeepingEveryPlace() {
        QFETCH(QString, text);
        QFETCH(QStringList, fields);
        QCOMPARE(CamposRetorno(text).items(), fields);
    }

    void appendsWithoutEmptyingAndCounts() {
        QStringList list{QStringLiteral("x")};
        // ExtractStrings2 appends to the list without clearing it and returns how many strings it
        // added. With a null list it returns 0.
        QCOMPARE(ExtractStrings2({QLatin1Char('\n')}, {}, QStringLiteral("a\nb"), &list), 2);
        QCOMPARE(list, (QStringList{"x", "a", "b"}));
        QCOMPARE(ExtractStrings2({QLatin1Char('|')}, {}, QStringLiteral("a|b"), nullptr), 0);
        // Characters above 0xFF never separate, even when they are in the set.
        list.clear();
        // U+2022 is in the separator set, yet the text stays one field.
        QCOMPARE(ExtractStrings2({QChar(0x2022)}, {}, QString(QChar(0x2022)), &list), 1);
    }

    void readingPastTheEndThrows() {
        const CamposRetorno campos(QString{});
        QCOMPARE(campos.size(), 0);
        QVERIFY_THROWS_EXCEPTION(CampoAusente, campos.at(1));
        QCOMPARE(campos.value(1), QString());
    }

    void statusLineCutsAt110() {
        QCOMPARE(textoStatus(QString(110, QLatin1Char('a'))), QString(110, QLatin1Char('a')));
        // At 111 characters the first 110 are kept and " ..." is appended, while exactly 110
        // passes unchanged.
        QCOMPARE(textoStatus(QString(111, QLatin1Char('a'))),
                 QString(110, QLatin1Char('a')) + QStringLiteral(" ..."));
        // The UTF-8 bytes decode to ç and ã, and the cut leaves these characters intact.
        QCOMPARE(textoStatus(ansi::toUnicode("1|08000|opera\xC3\xA7\xC3\xA3o")),
                 QStringLiteral("1|08000|operação"));
        // Masked whole before it is cut: a secret at the cut does not show its first characters.
        QCOMPARE(textoStatus(QString(95, QLatin1Char('a')) + QStringLiteral(" senha=S3CR3T-LONGO")),
                 QString(95, QLatin1Char('a')) + QStringLiteral(" senha=••••"));
    }

    void sefazMessage_data() {
        QTest::addColumn<QString>("response");
        QTest::addColumn<QString>("memo");  // empty: no window
        QTest::newRow("no code") << QStringLiteral("1|08000|ok||") << QString();
        // The message is written as Ã§ and Ã£ pairs yet must come out as Rejeição.
        QTest::newRow("code") << QStringLiteral("1|08000|ok|999|Rejei\u00C3\u00A7\u00C3\u00A3o")
                              << QStringLiteral("Código: 999\n\nRejeição");
        // In a 13000 response the code and message sit in fields 4 and 5, counting from zero. That
        // is one place later than for 08000, where they sit in 3 and 4.
        QTest::newRow("association uses 4 and 5")
            << QStringLiteral("1|13000|0000|ok|205|Aviso") << QStringLiteral("Código: 205\n\nAviso");
        // Field 4 is empty, so there is no code and no window, even though field 5 has text.
        QTest::newRow("association with 3 only") << QStringLiteral("1|13000|0000|ok||x") << QString();
        QTest::newRow("one field") << QStringLiteral("texto") << QString();
        QTest::newRow("secret masked") << QStringLiteral("1|08000|ok|999|Rejeicao: <senha>p4ss</senha>")
                                       << QStringLiteral("Código: 999\n\nRejeicao: <senha>••••</senha>");
    }
    void sefazMessage() {
        QFETCH(QString, response);
        QFETCH(QString, memo);
        const auto text = mensagemSefaz(CamposRetorno(response));
        QCOMPARE(text.value_or(QString()), memo);
        // An empty expected memo means mensagemSefaz must return no value at all, not an empty
        // string.
        QCOMPARE(text.has_value(), !memo.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestResponseFields)
#include "test_response_fields.moc"
