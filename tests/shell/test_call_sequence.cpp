// The road of a device call, driven through a stand-in window: what the window is asked, in which
// order, for each way a call can go.
#include <QCoreApplication>
#include <QStringList>
#include <QTest>

#include "core/response_fields.h"
#include "core/resposta.h"
#include "device/device_request.h"
#include "shell/call_sequence.h"
#include "shell/call_window.h"
#include "support/recording_device.h"

namespace {

// Writes down every request of the call sequence as one line.
class FakeWindow : public CallWindow {
public:
    // The device is shared with the test, which sets its answers and counts its calls.
    explicit FakeWindow(std::shared_ptr<RecordingDevice> device) : m_device(std::move(device)) {}

    // What checkAccess answers. When it is false, the sequence stops right after the check.
    bool access = true;
    // What closeRequested reports. A test sets it from inside the device's answer to stand for a
    // close asked during the call.
    bool closing = false;
    QStringList log;
    QString session;  // the session number the answer came with

    // Each override appends one line to log, so log records the order in which the sequence asked
    // the window.
    bool checkAccess() override {
        log << QStringLiteral("checkAccess");
        return access;
    }
    std::shared_ptr<DeviceAccess> currentDevice() override {
        log << QStringLiteral("currentDevice");
        return m_device;
    }
    void setWaiting(bool waiting) override { log << QStringLiteral("waiting %1").arg(waiting); }
    // Logs nothing, so the waiting countdown never appears in the expected lists, however long a
    // call takes.
    void showWaitSeconds(int) override {}
    void mostrastatus(const QString& text) override { log << QStringLiteral("status ") + text; }
    // Keeps the answer's session number, so the test can compare it with the one the device was
    // called with.
    void answered(const Resposta& resposta) override {
        session = resposta.numSessao();
        log << QStringLiteral("answered ") + resposta.retorno();
    }
    bool closeRequested() const override { return closing; }
    // Logs only. It does not reset closing.
    void closeNow() override { log << QStringLiteral("close"); }
    void MostraMSefaz(const QString& text) override { log << QStringLiteral("sefaz ") + text; }

private:
    std::shared_ptr<RecordingDevice> m_device;
};

// Three fields and no tax authority part: the reader sees "10000" at index 1, and no sefaz line
// follows.
const QByteArray kSemSefaz = "1|10000|Consulta realizada";
// Fields 3 and 4 ("100", "Autorizado") become the sefaz line "Código: 100\n\nAutorizado".
const QByteArray kComSefaz = "1|06000|Emitido|100|Autorizado";
// A single field, so reading index 1 runs past its end.
const QByteArray kCurta = "1";

}  // namespace

class TestCallSequence : public QObject {
    Q_OBJECT
private slots:
    // Each row gives the call options, the device's answer, the index the reader takes, and the
    // exact log expected.
    void road_data() {
        QTest::addColumn<bool>("checkAccess");
        QTest::addColumn<bool>("sefaz");
        QTest::addColumn<bool>("statusAfterReading");
        QTest::addColumn<QByteArray>("response");
        QTest::addColumn<int>("campoLido");  // the item the reading takes from the response
        QTest::addColumn<QStringList>("expected");

        const QString sem = QString::fromUtf8(kSemSefaz);
        const QString com = QString::fromUtf8(kComSefaz);
        // Between the access check and the answer the log is always this: the waiting state is
        // set, the device is fetched while waiting, and waiting is cleared before the answer is
        // handed over.
        const QStringList espera = {"waiting 1", "currentDevice", "waiting 0"};
        // Even with the sefaz option on, a response without a tax authority part adds no sefaz
        // line. The reader logs field 1, "10000".
        QTest::newRow("common road") << true << true << false << kSemSefaz << 1
                                     << (QStringList{"checkAccess"} + espera +
                                         QStringList{"answered " + sem, "status " + sem, "read 10000"});
        // With a tax authority part and the option on, the sefaz line comes after the reading.
        QTest::newRow("tax authority's message")
            << true << true << false << kComSefaz << 1
            << (QStringList{"checkAccess"} + espera +
                QStringList{"answered " + com, "status " + com, "read 06000",
                            "sefaz Código: 100\n\nAutorizado"});
        // The same answer with the option off: the sefaz line is dropped and nothing else changes.
        QTest::newRow("no tax authority's message")
            << true << false << false << kComSefaz << 1
            << (QStringList{"checkAccess"} + espera +
                QStringList{"answered " + com, "status " + com, "read 06000"});
        // statusAfterReading moves the status line after both the reading and the sefaz line.
        QTest::newRow("status line last")
            << true << true << true << kComSefaz << 1
            << (QStringList{"checkAccess"} + espera +
                QStringList{"answered " + com, "read 06000", "sefaz Código: 100\n\nAutorizado",
                            "status " + com});
        // With checkAccess off the check is skipped, not refused: the log starts at "waiting 1".
        QTest::newRow("without the access check")
            << false << true << false << kSemSefaz << 1
            << (espera + QStringList{"answered " + sem, "status " + sem, "read 10000"});
        // A reading that runs past a short response ends there; the road goes on.
        QTest::newRow("short response")
            << true << true << true << kCurta << 1
            << (QStringList{"checkAccess"} + espera + QStringList{"answered 1", "status 1"});
        // Index 9 of a five-field answer: the reader's line is missing, yet the sefaz line still
        // follows.
        QTest::newRow("reading past the end")
            << true << true << false << kComSefaz << 9
            << (QStringList{"checkAccess"} + espera +
                QStringList{"answered " + com, "status " + com, "sefaz Código: 100\n\nAutorizado"});
    }
    // Runs one consultarSAT with the row's options and a reader that logs the field it takes. It
    // then checks the log, that exactly one device call was made, that the session matches, and
    // that no call is left running.
    void road() {
        QFETCH(bool, checkAccess);
        QFETCH(bool, sefaz);
        QFETCH(bool, statusAfterReading);
        QFETCH(QByteArray, response);
        QFETCH(int, campoLido);
        QFETCH(QStringList, expected);

        auto device = std::make_shared<RecordingDevice>();
        device->answer(response);
        FakeWindow window(device);
        CallSequence calls(window);
        CallOptions options;
        options.checkAccess = checkAccess;
        options.MostraMSefaz = sefaz;
        options.statusAfterReading = statusAfterReading;
        // run returns true once the call went through, whatever the reader did.
        QVERIFY(calls.run(mfe::consultarSAT(), options, [&](const Resposta& r) {
            window.log << QStringLiteral("read ") + r.campos().at(campoLido);
        }));
        QCOMPARE(window.log, expected);
        QCOMPARE(device->count(), 1);
        QCOMPARE(device->last().function, MfeFunction::ConsultarSAT);
        // The answer carries the session number the device was called with.
        QCOMPARE(window.session.toInt(), device->last().numeroSessao);
        // After run returns, no call is counted as in progress.
        QVERIFY(!calls.emCurso());
        QCOMPARE(device->problems(), QStringList());
    }

    // A refused check ends the run with false: the reader never runs and the device is never
    // fetched or called.
    void refusedAccessCallsNothing() {
        auto device = std::make_shared<RecordingDevice>();
        FakeWindow window(device);
        window.access = false;
        CallSequence calls(window);
        bool read = false;
        QVERIFY(!calls.run(mfe::consultarSAT(), {}, [&](const Resposta&) { read = true; }));
        QCOMPARE(window.log, QStringList{"checkAccess"});
        QVERIFY(!read);
        QCOMPARE(device->count(), 0);
    }

    // The call an operation that reads its own answers takes: the same road, no reading; the answer
    // comes back with its session number.
    void callForAnOperation() {
        auto device = std::make_shared<RecordingDevice>();
        device->answer(kSemSefaz);
        FakeWindow window(device);
        CallSequence calls(window);
        CallOptions options;
        options.MostraMSefaz = false;
        // chamada wraps the sequence as a callable that returns the answer instead of reading it.
        // Default options include the access check, as the expected log shows.
        const Chamada chamada = calls.chamada(options);
        const auto r = chamada(mfe::consultarSAT());
        QVERIFY(r);
        const QString sem = QString::fromUtf8(kSemSefaz);
        QCOMPARE(window.log, (QStringList{"checkAccess", "waiting 1", "currentDevice", "waiting 0",
                                          "answered " + sem, "status " + sem}));
        // The answer returned and the one the window received carry the same session number.
        QCOMPARE(r->numSessao(), window.session);
        QCOMPARE(r->numSessao().toInt(), device->last().numeroSessao);
    }

    // Once the access check has refused (and said why), the call asks nothing again.
    void callForAnOperationStopsAfterARefusal() {
        auto device = std::make_shared<RecordingDevice>();
        FakeWindow window(device);
        window.access = false;
        CallSequence calls(window);
        const Chamada chamada = calls.chamada({});
        QCOMPARE(chamada(mfe::consultarSAT()), std::nullopt);
        // Allowing access again changes nothing: the refusal stays with this callable, and the
        // second call does not even ask the check again.
        window.access = true;
        QCOMPARE(chamada(mfe::consultarSAT()), std::nullopt);
        QCOMPARE(window.log, QStringList{"checkAccess"});
        QCOMPARE(device->count(), 0);
    }

    // The user asked to close during the call: the answer is kept and shown, the window closes, and
    // nothing of the reading runs. No call starts after that.
    void closeRequestedDuringTheCall() {
        auto device = std::make_shared<RecordingDevice>();
        FakeWindow window(device);
        // The close request is raised inside the device call, after the call has started.
        device->answer([&window](const RecordingDevice::Call&) {
            window.closing = true;  // the window thread waits for this answer meanwhile
            return kComSefaz;
        });
        CallSequence calls(window);
        QVERIFY(!calls.fechando());
        bool read = false;
        QVERIFY(calls.run(mfe::consultarSAT(), {}, [&](const Resposta&) { read = true; }));
        const QString com = QString::fromUtf8(kComSefaz);
        // The close comes after the answer and the status line. The reader is skipped even though
        // run still returns true.
        QCOMPARE(window.log, (QStringList{"checkAccess", "waiting 1", "currentDevice", "waiting 0",
                                          "answered " + com, "status " + com, "close"}));
        QVERIFY(!read);
        QVERIFY(calls.fechando());

        // Once closing, run returns false and asks the window nothing, and the device count stays
        // at 1.
        window.log.clear();
        QVERIFY(!calls.run(mfe::consultarSAT(), {}, [&](const Resposta&) { read = true; }));
        QCOMPARE(window.log, QStringList{});
        QCOMPARE(device->count(), 1);
    }
};

// The fake window has no widgets, so the test runs without a GUI application.
QTEST_GUILESS_MAIN(TestCallSequence)
#include "test_call_sequence.moc"
