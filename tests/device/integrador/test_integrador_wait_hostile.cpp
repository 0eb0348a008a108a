/*
 * Tests that integrador_wait::wait and AguardaRetornoIntegrador stay unharmed by hostile entries
 * in the watched Output folder, yet still take a real answer or reach the deadline. Each test row
 * gets fresh temporary folders from init, and plant puts one hostile entry in place. Timers, which
 * fire only while the blocking wait runs the event loop, then either deliver the answer or move
 * the mock clock. Afterwards the checks confirm that only the answer is gone and that any link's
 * target is unchanged. Two further tests cover how a JudgedFiles set limits rereads of unparseable
 * files, and how a look that passes the deadline stops partway through a full folder.
 */
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <memory>

#include "device/integrador_wait.h"
#include "integrador_fixture.h"

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

using integrador_wait::Outcome;

// What someone else put into the shared output folder while a call waits.
enum class Hostile { Fifo, DeviceLink, OutsideLink, Oversized, JunkRewritten };
Q_DECLARE_METATYPE(Hostile)
Q_DECLARE_METATYPE(Outcome)

namespace {

// Fixed start of every mock clock; each deadline is counted from it.
const QDateTime kStart(QDate(2026, 12, 13), QTime(12, 34, 56, 789));
constexpr qint64 kIdentificador = 18090433;
// The identifier as text, so answer documents built with it belong to this call.
const QString kOurs = QStringLiteral("18090433");

}  // namespace

class TestIntegradorWaitHostile : public QObject {
    Q_OBJECT
private:
    // root_ holds the watched Output folder; elsewhere_ lies outside it, so the OutsideLink target
    // is out of the folder.
    std::unique_ptr<QTemporaryDir> root_;
    std::unique_ptr<QTemporaryDir> elsewhere_;

    // With no name, the folder itself; otherwise a path inside it.
    QString output(const QString& name = {}) const {
        const QString dir = root_->filePath(QStringLiteral("Output"));
        return name.isEmpty() ? dir : QDir(dir).filePath(name);
    }

    // Plants the entry; returns what must still be there, unchanged, after the wait.
    void plant(Hostile hostile, QByteArray* outsideBytes) {
        // Every hostile kind uses this one name, which the final folder listing expects to find
        // still present.
        const QString path = output(QStringLiteral("hostil.xml"));
        switch (hostile) {
            case Hostile::Fifo:
#ifdef Q_OS_UNIX
                QVERIFY(::mkfifo(QFile::encodeName(path).constData(), 0600) == 0);
#endif
                break;
            case Hostile::DeviceLink:
                QVERIFY(QFile::link(QStringLiteral("/dev/zero"), path));
                break;
            case Hostile::OutsideLink: {
                // Someone else's file that even reads as our answer: never read, never deleted.
                const QString target = elsewhere_->filePath(QStringLiteral("alheio.xml"));
                *outsideBytes = responseDocument(kOurs, QStringLiteral("forjada|"));
                QVERIFY(writeFile(target, *outsideBytes));
                QVERIFY(QFile::link(target, path));
                break;
            }
            case Hostile::Oversized: {
                // Another request's answer, larger than any answer can be: passed over unread.
                QFile file(path);
                QVERIFY(file.open(QIODevice::WriteOnly));
                file.write(responseDocument(QStringLiteral("00000007"), QStringLiteral("enorme|")));
                // Growing past kMaxAnswerBytes keeps a well-formed document at the start, so only
                // the size rules the file out.
                QVERIFY(file.resize(integrador_wait::kMaxAnswerBytes + 1));  // sparse
                break;
            }
            case Hostile::JunkRewritten:
                // Starts as truncated XML; hostileEntries keeps rewriting it during the wait.
                QVERIFY(writeFile(path, "<Integrador>"));
                break;
        }
    }

private slots:
    void init() {
        root_ = std::make_unique<QTemporaryDir>();
        elsewhere_ = std::make_unique<QTemporaryDir>();
        QVERIFY(QDir(root_->path()).mkpath(QStringLiteral("Output")));
    }

    void hostileEntries_data() {
        QTest::addColumn<Hostile>("hostile");
        QTest::addColumn<bool>("answerComes");
        QTest::addColumn<Outcome>("outcome");
        const std::pair<const char*, Hostile> entries[] = {
            {"FIFO", Hostile::Fifo},
            {"link to a device", Hostile::DeviceLink},
            {"link out of the folder", Hostile::OutsideLink},
            {"oversized file", Hostile::Oversized},
            {"junk rewritten during the wait", Hostile::JunkRewritten},
        };
        // Each kind gives two rows: the answer arrives (AnswerTaken) or the clock reaches the
        // deadline (DeadlineReached).
        for (const auto& [name, hostile] : entries) {
            QTest::addRow("%s, answer comes", name) << hostile << true << Outcome::AnswerTaken;
            QTest::addRow("%s, deadline", name) << hostile << false << Outcome::DeadlineReached;
        }
    }
    void hostileEntries() {
#ifndef Q_OS_UNIX
        QSKIP("pipes and links are planted the Unix way");
#endif
        QFETCH(Hostile, hostile);
        QFETCH(bool, answerComes);
        QByteArray outsideBytes;
        plant(hostile, &outsideBytes);
        const QString hostilePath = output(QStringLiteral("hostil.xml"));

        MockClock clock(kStart);
        const QDateTime deadline = kStart.addSecs(30);
        QObject steps;
        QTimer junk;
        int rewrites = 0;
        if (hostile == Hostile::JunkRewritten) {
            // The length cycles through 0 to 49 padding bytes, so each rewrite changes the file
            // and forces a new judgement.
            connect(&junk, &QTimer::timeout, &steps,
                    [&] { writeFile(hostilePath, "<Integrador>" + QByteArray(++rewrites % 50, 'x')); });
            junk.start(1);
        }
        // The answer is written as r.tmp and renamed, so Resp.xml only ever appears whole.
        QTimer::singleShot(30, &steps, [&] {
            if (answerComes) {
                QVERIFY(writeFile(output(QStringLiteral("r.tmp")),
                                  responseDocument(kOurs, QStringLiteral("ok|"))));
                QVERIFY(QFile::rename(output(QStringLiteral("r.tmp")), output(QStringLiteral("Resp.xml"))));
            } else {
                // kStart.msecsTo(deadline) is 30000, so now() lands exactly on the deadline.
                clock.advanceMSecs(kStart.msecsTo(deadline));  // exactly at the deadline
            }
        });
        // A wait that misses both ends here, and fails below.
        bool rescued = false;
        // After 10 s of real time, the clock jumps a day so a wait that missed both ends still
        // returns; rescued then fails the test.
        QTimer::singleShot(10000, &steps, [&] {
            rescued = true;
            clock.advanceMSecs(24LL * 3600 * 1000);
        });

        const integrador_wait::Pass pass =
            integrador_wait::wait(output(), kIdentificador, deadline, clock, {std::chrono::milliseconds(5)});
        // Stopped before the listing below, so no rewrite races the checks.
        junk.stop();

        QVERIFY(!rescued);
        QTEST(pass.outcome, "outcome");
        QCOMPARE(pass.RespostaIntegrador, answerComes ? QStringLiteral("ok|") : QString());
        if (!answerComes) QVERIFY(clock.now() >= deadline);
        // Only the real answer is gone; the planted entry and what a link points to are untouched.
        QCOMPARE(QDir(output()).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot),
                 QStringList{QStringLiteral("hostil.xml")});
        // The planted entry keeps its kind; the FIFO is only required to still be listed.
        QVERIFY(QFileInfo(hostilePath).isSymLink() || hostile == Hostile::Fifo ||
                QFileInfo(hostilePath).isFile());
        if (hostile == Hostile::OutsideLink)
            QCOMPARE(readFile(elsewhere_->filePath("alheio.xml")), outsideBytes);
    }

    // An unparseable file is read once per change, not on every look.
    void unchangedJunkIsJudgedOnce() {
        const QString path = output(QStringLiteral("lixo.xml"));
        QVERIFY(writeFile(path, "<Integrador><Resposta>"));
        MockClock clock(kStart);
        const QDateTime deadline = kStart.addSecs(30);
        integrador_wait::JudgedFiles judged;
        auto look = [&] {
            return integrador_wait::AguardaRetornoIntegrador(output(), kIdentificador, deadline, clock,
                                                             &judged);
        };
        // The first look reports the junk, and the unchanged second look does not; rewritten
        // content is reported again.
        QCOMPARE(look().unreadable, QStringList{path});
        QCOMPARE(look().unreadable, QStringList());
        QVERIFY(writeFile(path, "<Integrador><Resposta><retorno>"));
        QCOMPARE(look().unreadable, QStringList{path});
        // No answer has come and the clock is still at kStart, so the look decides nothing.
        QCOMPARE(look().outcome, Outcome::None);
    }

    // A folder of many files cannot hold a look past the deadline: it stops between two files.
    void lookStopsAtTheDeadline() {
        // Well-formed answers for another identifier, so each one must be read and passed over.
        for (int i = 0; i < 20; ++i)
            QVERIFY(writeFile(output(QStringLiteral("outro%1.xml").arg(i)),
                              responseDocument(QStringLiteral("7"), QStringLiteral("7|"))));
        // A clock that passes the deadline while the folder is being read.
        class SteppingClock : public Clock {
        public:
            // Each call is one second later: the sixth returns kStart+5 s, the deadline, so at
            // most 7 calls means the look stopped soon after, not after all 20 files.
            QDateTime now() const override { return kStart.addSecs(calls_++); }
            mutable int calls_ = 0;
        } clock;
        const integrador_wait::Pass pass =
            integrador_wait::AguardaRetornoIntegrador(output(), kIdentificador, kStart.addSecs(5), clock);
        QCOMPARE(pass.outcome, Outcome::DeadlineReached);
        QVERIFY(clock.calls_ <= 7);
        QCOMPARE(pass.unreadable, QStringList());
    }
};

QTEST_GUILESS_MAIN(TestIntegradorWaitHostile)
#include "test_integrador_wait_hostile.moc"
