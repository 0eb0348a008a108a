// How a memo shows text: its lines, and a very long line shortened with its length.
#include <QTest>

#include "core/memo_text.h"

class TestMemoText : public QObject {
    Q_OBJECT
private slots:
    void lines_data() {
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<QStringList>("lines");
        // CRLF, a lone CR and LF each end one line, so the CRLF between a and b gives no empty
        // line of its own.
        QTest::newRow("CRLF, CR and LF") << QStringList{"a\r\nb\rc\nd"} << QStringList{"a", "b", "c", "d"};
        // A break as the very last character still opens a line after it, so the result ends in an
        // empty string.
        QTest::newRow("break at the end gives an empty line") << QStringList{"a\n"} << QStringList{"a", ""};
        QTest::newRow("empty text, one empty line") << QStringList{""} << QStringList{""};
        // Each text is split on its own and its lines are appended in order, so the last line of
        // one never runs into the first of the next.
        QTest::newRow("each text on lines of its own")
            << QStringList{"a", "b\r\nc"} << QStringList{"a", "b", "c"};
    }
    void lines() {
        QFETCH(QStringList, texts);
        QFETCH(QStringList, lines);
        QCOMPARE(memoLines(texts), lines);
    }

    void longLineShortened_data() {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("shown");
        const QString atLimit(kMemoLineLimit, u'A');
        QTest::newRow("at the limit: whole") << atLimit << atLimit;
        // The first kMemoLineLimit units are kept, then the suffix with the full length, limit + 1
        // here.
        QTest::newRow("one over: cut, with its length")
            << atLimit + u'B' << atLimit + QStringLiteral("… (%1 caracteres)").arg(kMemoLineLimit + 1);
        // "😀" is two UTF-16 units; the cut would fall between them.
        const QString before(kMemoLineLimit - 1, u'A');
        // Here a cut at kMemoLineLimit would fall inside the pair, so only limit - 1 units are
        // kept. The length counts UTF-16 units: (limit - 1) + 2 + 1 = limit + 2.
        QTest::newRow("never inside a surrogate pair")
            << before + QStringLiteral("😀B")
            << before + QStringLiteral("… (%1 caracteres)").arg(kMemoLineLimit + 2);
    }
    void longLineShortened() {
        QFETCH(QString, line);
        QFETCH(QString, shown);
        QCOMPARE(shownLine(line), shown);
    }
};

QTEST_GUILESS_MAIN(TestMemoText)
#include "test_memo_text.moc"
