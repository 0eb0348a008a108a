/*
 * Table-driven Qt tests of two helpers. isCNPJ is expected to accept only fourteen ASCII digits
 * whose two check digits are right. FormatXMLString re-indents well-formed XML by two spaces per
 * level with CR LF line ends, or returns nothing and fills an error text. Each _data slot adds
 * rows that the slot of the same name reads with QFETCH, once per row.
 */
#include <QTest>
#include <algorithm>

#include "core/input_helpers.h"

class TestInputHelpers : public QObject {
    Q_OBJECT
private slots:
    void cnpj_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::newRow("valid") << "11222333000181" << true;
        QTest::newRow("valid, first digit from r < 2") << "11444777000161" << true;
        QTest::newRow("valid, second digit 0") << "34028316000103" << true;
        QTest::newRow("equal digits with matching check digits") << "11111111111111" << false;
        // All zeros passes the check-digit arithmetic: both sums are 0, giving check digits 0 and
        // 0. It is refused by another rule.
        QTest::newRow("all zeros") << "00000000000000" << false;
        QTest::newRow("13 digits") << "1122233300018" << false;
        QTest::newRow("15 digits") << "112223330001810" << false;
        QTest::newRow("empty") << "" << false;
        // Punctuation is not stripped, so a masked CNPJ is refused.
        QTest::newRow("masked") << "11.222.333/0001-81" << false;
        QTest::newRow("letter among the first 13") << "1122233300A181" << false;
        QTest::newRow("letter as last digit") << "1122233300018X" << false;
        QTest::newRow("blank inside") << "11222333 00181" << false;
        QTest::newRow("wrong first check digit") << "11222333000191" << false;
        QTest::newRow("wrong second check digit") << "11222333000182" << false;
        // These digits are outside ASCII. QChar::isDigit accepts them, but isCNPJ must not.
        QTest::newRow("non-ASCII digits") << QString::fromUtf8("١١٢٢٢٣٣٣٠٠٠١٨١") << false;
    }
    void cnpj() {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QCOMPARE(isCNPJ(text), valid);
    }

    // Expected: each node alone on its line with two spaces per depth and a CR LF after it. An
    // element holding only text stays on one line, and a self-closed element stays as <emit/>.
    void formatsXml_data() {
        QTest::addColumn<QString>("xml");
        QTest::addColumn<QString>("formatted");
        QTest::newRow("nesting")
            << "<?xml version=\"1.0\" encoding=\"UTF-8\"?><CFe><infCFe "
               "versao=\"0.07\"><ide><cUF>35</cUF></ide>"
               "<emit/></infCFe></CFe>"
            << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<CFe>\r\n  <infCFe versao=\"0.07\">\r\n"
               "    <ide>\r\n      <cUF>35</cUF>\r\n    </ide>\r\n    <emit/>\r\n  </infCFe>\r\n</CFe>\r\n";
        // Whitespace-only text between elements is dropped in favour of the new indentation. Input
        // without a declaration gets none.
        QTest::newRow("existing indentation replaced, no declaration") << "<a>\n\t\t<b>x</b>\n</a>\n"
                                                                       << "<a>\r\n  <b>x</b>\r\n</a>\r\n";
        // Entities are written back as entities, not resolved, and the default namespace stays on
        // the root as written.
        QTest::newRow("namespaces and escapes kept")
            << "<CFe xmlns=\"http://www.fazenda.sp.gov.br/sat\"><x a=\"&quot;&amp;\">1 &lt; 2 &amp; "
               "ç</x></CFe>"
            << "<CFe xmlns=\"http://www.fazenda.sp.gov.br/sat\">\r\n  <x a=\"&quot;&amp;\">1 &lt; 2 &amp; "
               "ç</x>\r\n"
               "</CFe>\r\n";
        // A line feed inside text stays a bare LF, unlike the line ends the formatter adds.
        QTest::newRow("line break inside text untouched") << "<a><b>um\ndois</b></a>"
                                                          << "<a>\r\n  <b>um\ndois</b>\r\n</a>\r\n";
        QTest::newRow("comment") << "<a><!-- c\nd --><b/></a>"
                                 << "<a>\r\n  <!-- c\nd -->\r\n  <b/>\r\n</a>\r\n";
        // Text keeps the elements after it on its line.
        QTest::newRow("mixed content")
            << "<a><b k=\"1\" l=\"&lt;\"/><c>t</c>tail<d/></a>"
            << "<a>\r\n  <b k=\"1\" l=\"&lt;\"/>\r\n  <c>t</c>tail<d/>\r\n</a>\r\n";
        // Inside the DOCTYPE the line feeds become CR LF. Inside CDATA they stay a bare LF, as
        // they do in comments.
        QTest::newRow("doctype, processing instruction, CDATA")
            << "<?xml version=\"1.0\"?><!DOCTYPE a [\n<!ELEMENT a ANY>\n]><a><?pi "
               "x?><b><![CDATA[1<2\n3]]></b></a>"
            << "<?xml version=\"1.0\"?>\r\n<!DOCTYPE a [\r\n<!ELEMENT a ANY>\r\n]>\r\n<a>\r\n  <?pi x?>\r\n"
               "  <b><![CDATA[1<2\n3]]></b>\r\n</a>\r\n";
    }
    void formatsXml() {
        QFETCH(QString, xml);
        QFETCH(QString, formatted);
        QString error;
        // error is only needed on failure; QVERIFY2 prints it, so a failing row shows the parser's
        // reason.
        const auto result = FormatXMLString(xml, &error);
        QVERIFY2(result.has_value(), qPrintable(error));
        QCOMPARE(*result, formatted);
    }

    // Past 32 levels the indentation stops growing, so that the listing of a document nested
    // thousands deep keeps in proportion to the document.
    void deepNestingIsIndentedNoFurther() {
        // 3000 levels, far past the 32-level limit checked below.
        const int depth = 3000;
        const QString xml = QStringLiteral("<e>").repeated(depth) + QStringLiteral("x") +
                            QStringLiteral("</e>").repeated(depth);
        QString error;
        const auto result = FormatXMLString(xml, &error);
        QVERIFY2(result.has_value(), qPrintable(error));
        QStringList lines = result->split(QStringLiteral("\r\n"));
        // The listing ends with CR LF, so the split leaves one empty last piece.
        QCOMPARE(lines.takeLast(), QString());
        // 3000 opening lines plus 3000 closing lines would be 6000. The innermost <e>x</e> takes
        // one line, giving 2·3000 − 1 = 5999.
        QCOMPARE(lines.size(), 2 * depth - 1);  // the innermost element and its text on one line
        auto indented = [](int level, const char* tag) {
            // Level 40 gives 2·min(40, 32) = 64 spaces, the same as level 32.
            return QString(2 * std::min(level, 32), u' ') + QLatin1String(tag);
        };
        for (int level = 0; level < depth - 1; ++level) {
            QCOMPARE(lines[level], indented(level, "<e>"));
            // Closing tags mirror the openings from the end, so the last line is the root's </e>
            // at level 0.
            QCOMPARE(lines[lines.size() - 1 - level], indented(level, "</e>"));
        }
        QCOMPARE(lines[depth - 1], indented(depth - 1, "<e>x</e>"));
    }

    // Every row must fail with a non-empty error, including empty input and a text with no markup.
    void malformedXml_data() {
        QTest::addColumn<QString>("xml");
        QTest::newRow("empty") << "";
        QTest::newRow("plain text") << "999|erro";
        QTest::newRow("unclosed element") << "<a><b></a>";
        QTest::newRow("two roots") << "<a/><b/>";
    }
    void malformedXml() {
        QFETCH(QString, xml);
        QString error;
        QVERIFY(!FormatXMLString(xml, &error).has_value());
        QVERIFY(!error.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestInputHelpers)
#include "test_input_helpers.moc"
