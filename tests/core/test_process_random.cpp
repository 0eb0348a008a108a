/*
 * Checks that geranumsessao and geraidentificador build their numbers from the time of day alone,
 * whatever seed the shared generator held before. It also checks that draws for every seed
 * 0..65535 stay in range once one is added.
 */
#include <QTest>

#include "core/process_random.h"

class TestProcessRandom : public QObject {
    Q_OBJECT
private slots:
    void sessionNumberOfTheWorkedExample() {
        QCOMPARE(geranumsessao(QTime(12, 34, 56, 789)), QStringLiteral("020756"));
    }
    void sessionNumberDependsOnlyOnTheTime() {
        // The two calls use different seeds before identical times. Equal results show the
        // function reseeds from the time and ignores earlier generator state.
        process_random::seed(777);
        const QString a = geranumsessao(QTime(8, 0, 0, 1));
        process_random::seed(12345);
        QCOMPARE(geranumsessao(QTime(8, 0, 0, 1)), a);
    }
    void numbersStayInRangeForEveryMillisecondOfADay() {
        // Every seed 0..65535 is reachable; check the whole range of the draw.
        quint32 minS = UINT32_MAX, maxS = 0, minI = UINT32_MAX, maxI = 0;
        for (quint32 s = 0; s < 65536; ++s) {
            // seedAndDraw(s, n) plus one must lie in 1..n. With n = 999998 the session number fits
            // six digits and can never be 000000.
            const quint32 a = process_random::seedAndDraw(s, 999998) + 1;
            const quint32 b = process_random::seedAndDraw(s, 99999998) + 1;
            minS = qMin(minS, a), maxS = qMax(maxS, a), minI = qMin(minI, b), maxI = qMax(maxI, b);
        }
        QVERIFY(minS >= 1 && maxS <= 999998);
        QVERIFY(minI >= 1 && maxI <= 99999998);
        const QString id = geraidentificador(QTime(23, 59, 59, 999));
        QCOMPARE(id.size(), 8);
        QCOMPARE(geranumsessao(QTime(0, 0, 0, 0)).size(), 6);
        QVERIFY(geranumsessao(QTime(0, 0, 0, 0)) != QStringLiteral("000000"));
    }
};

QTEST_GUILESS_MAIN(TestProcessRandom)
#include "test_process_random.moc"
