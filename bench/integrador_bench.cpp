// Measures the Integrador exchange against the busy-poll wait it replaced, with a responder process
// standing in for the Integrador service. Run from a Release build; see README.md.
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTime>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

#include "bench_responder.h"
#include "busy_poll_exchange.h"
#include "cpu_time.h"
#include "device/integrador_exchange.h"

using namespace std::chrono_literals;

namespace {

// Runs this same executable with --responder in a child process for as long as the object lives.
class Responder {
public:
    Responder(const QString& root, int delayMs) {
        process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process_.start(QCoreApplication::applicationFilePath(),
                       {QStringLiteral("--responder"), root, QString::number(delayMs)});
        // Waits up to 10 s for the child's first line. Anything but "ready" ends the whole
        // benchmark with exit code 1.
        if (!process_.waitForReadyRead(10000) || !process_.readLine().startsWith("ready")) {
            std::fprintf(stderr, "responder did not start\n");
            std::exit(1);
        }
    }
    // Kills the child so that the next phase can start a responder with another delay.
    ~Responder() {
        process_.kill();
        process_.waitForFinished(5000);
    }

private:
    QProcess process_;
};

struct Stats {
    double median = 0;
    double p95 = 0;
    double max = 0;
    int failures = 0;
};

Stats stats(std::vector<double> ms, int failures) {
    std::sort(ms.begin(), ms.end());
    const std::size_t n = ms.size();
    if (n == 0) return {0, 0, 0, failures};
    // For an even n the median is the mean of the two middle values. For n = 50, that is ms[24]
    // and ms[25].
    const double median = n % 2 ? ms[n / 2] : (ms[n / 2 - 1] + ms[n / 2]) / 2;
    // Index of the ceiling of 95% of n, minus one. For n = 50, 47.5 becomes 48, giving ms[47]. For
    // n = 20, 19 gives ms[18]. For n = 1, ms[0].
    const std::size_t p95 = std::max<std::size_t>(1, std::size_t(0.95 * double(n) + 0.999999)) - 1;
    return {median, ms[p95], ms.back(), failures};
}

// Identifiers come from the time of day: start each request in a new millisecond so that two
// requests never share a file name.
void nextMillisecond() {
    // Spins without sleeping until the clock's millisecond changes.
    const QTime start = QTime::currentTime();
    while (QTime::currentTime() == start) {
    }
}

// The responder's answers carry "|08000|" after the identifier. A busy text or an empty result
// does not count.
bool isAnswer(const QByteArray& response) {
    return response.contains("|08000|");
}

using Call = std::function<QByteArray(std::int32_t)>;

Stats roundTrips(const Call& call, int count) {
    std::vector<double> ms;
    int failures = 0;
    for (int i = 0; i < count; ++i) {
        nextMillisecond();
        QElapsedTimer timer;
        timer.start();
        // The loop index plus one serves as numeroSessao. Every call is timed, answered or not,
        // and a call without an answer counts as a failure.
        const QByteArray response = call(i + 1);
        ms.push_back(double(timer.nsecsElapsed()) / 1e6);
        if (!isAnswer(response)) ++failures;
    }
    return stats(ms, failures);
}

struct CpuUse {
    double wallMs = 0;
    double cpuMs = 0;
    bool answered = false;
    double percent() const { return wallMs > 0 ? 100.0 * cpuMs / wallMs : 0; }
};

// Measures one call's wall time and the process's processor time around it. For example, 50 ms of
// processor time over a 5000 ms wait is 1% of one core.
CpuUse cpuDuringWait(const Call& call) {
    nextMillisecond();
    QElapsedTimer timer;
    timer.start();
    const auto cpuBefore = processCpuTime();
    const QByteArray response = call(1);
    const auto cpuAfter = processCpuTime();
    return {double(timer.nsecsElapsed()) / 1e6, double((cpuAfter - cpuBefore).count()) / 1000.0,
            isAnswer(response)};
}

// Fills Output with answers named Unrelated000.xml to Unrelated099.xml, whose identifiers start at
// 90000000. They stay there for the rest of the run.
void writeUnrelatedAnswers(const QString& output, int count) {
    for (int i = 0; i < count; ++i) {
        const QByteArray id = QByteArray::number(90000000 + i);
        QFile file(QDir(output).filePath(QStringLiteral("Unrelated%1.xml").arg(i, 3, 10, QLatin1Char('0'))));
        if (!file.open(QIODevice::WriteOnly)) continue;
        file.write(
            "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<Integrador><Identificador><Valor>" +
            id + "</Valor></Identificador><Resposta><retorno>" + id +
            "|08000|outra requisição|||</retorno></Resposta><Erro><Valor></Valor></Erro></Integrador>\r\n");
    }
}

const char* verdict(bool ok) {
    return ok ? "met" : "NOT MET";
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    // The child's entry point: root folder and delay in ms.
    if (args.size() >= 4 && args[1] == QLatin1String("--responder"))
        return runResponder(args[2], args[3].toInt());
    // At least 50 rounds. A missing or non-numeric argument also gives 50.
    const int rounds = args.size() >= 2 ? std::max(50, args[1].toInt()) : 50;

    // Both exchanges and every responder share this one temporary folder, which is deleted when
    // root goes out of scope.
    QTemporaryDir root;
    QDir(root.path()).mkpath(QStringLiteral("Input"));
    QDir(root.path()).mkpath(QStringLiteral("Output"));
    const QString output = QDir(root.path()).filePath(QStringLiteral("Output"));

    IntegradorExchange ours(root.path());
    BusyPollExchange baseline(root.path());
    const Call callOurs = [&](std::int32_t s) { return ours.call(MfeFunction::ConsultarSAT, s, {}); };
    const Call callBaseline = [&](std::int32_t s) { return baseline.call(MfeFunction::ConsultarSAT, s, {}); };

    std::printf("Integrador exchange benchmark (%d round trips each)\n\n", rounds);

    // 1. Round trip: from the call (request written) to the answer returned.
    Stats oursTrip, baseTrip;
    {
        // Each block starts its own responder with its own delay, and its destructor kills it
        // before the next block starts.
        Responder responder(root.path(), 0);
        // Five warm-up calls, not counted.
        roundTrips(callOurs, 5);  // warm-up
        oursTrip = roundTrips(callOurs, rounds);
        baseTrip = roundTrips(callBaseline, rounds);
    }
    // A median of 0 gives a ratio of 0, which fails the 30x goal.
    const double ratio = oursTrip.median > 0 ? baseTrip.median / oursTrip.median : 0;
    std::printf("1. Round trip (ms)          median     p95      max  failures\n");
    std::printf("   event-driven wait     %8.2f %8.2f %8.2f  %d\n", oursTrip.median, oursTrip.p95,
                oursTrip.max, oursTrip.failures);
    std::printf("   busy-poll baseline    %8.2f %8.2f %8.2f  %d\n", baseTrip.median, baseTrip.p95,
                baseTrip.max, baseTrip.failures);
    std::printf("   baseline / ours (median): %.0fx\n\n", ratio);

    // 2. Processor time of the waiting process while the answer takes 5 s to come.
    CpuUse oursCpu, baseCpu;
    {
        // Every answer arrives 5 s after its request, so nearly all of each call is spent waiting.
        Responder responder(root.path(), 5000);
        oursCpu = cpuDuringWait(callOurs);
        baseCpu = cpuDuringWait(callBaseline);
    }
    std::printf("2. Waiting 5 s for an answer    wall ms   cpu ms   cpu %% of one core\n");
    std::printf("   event-driven wait          %8.0f %8.1f   %6.2f%s\n", oursCpu.wallMs, oursCpu.cpuMs,
                oursCpu.percent(), oursCpu.answered ? "" : "  (no answer)");
    std::printf("   busy-poll baseline         %8.0f %8.1f   %6.2f%s\n\n", baseCpu.wallMs, baseCpu.cpuMs,
                baseCpu.percent(), baseCpu.answered ? "" : "  (no answer)");

    // 3. The right answer among 100 unrelated response files.
    Stats oursCrowd;
    double baseCrowdMs = 0;
    bool baseCrowdAnswered = false;
    {
        // The unrelated files are written before the responder starts, so they sit in Output
        // during both exchanges' calls.
        writeUnrelatedAnswers(output, 100);
        Responder responder(root.path(), 0);
        oursCrowd = roundTrips(callOurs, 20);
        // The default 14 s is shorter than one pass, so a correct answer could never be read in
        // time.
        baseline.setWait(30s);  // a pass over 100 files alone costs 30 s
        nextMillisecond();
        QElapsedTimer timer;
        timer.start();
        baseCrowdAnswered = isAnswer(callBaseline(1));
        baseCrowdMs = double(timer.nsecsElapsed()) / 1e6;
    }
    std::printf("3. Answer among 100 unrelated files (ms)   median      max  failures\n");
    std::printf("   event-driven wait (20 requests)     %8.2f %8.2f  %d\n", oursCrowd.median, oursCrowd.max,
                oursCrowd.failures);
    std::printf("   busy-poll baseline (1 request)      %8.0f%s\n\n", baseCrowdMs,
                baseCrowdAnswered ? "" : " (deadline of 30 s reached)");

    // Each goal also needs every call answered.
    const bool tripOk = oursTrip.median <= 10 && ratio >= 30 && oursTrip.failures == 0;
    const bool cpuOk = oursCpu.percent() <= 2 && oursCpu.answered;
    const bool crowdOk = oursCrowd.max <= 50 && oursCrowd.failures == 0;
    std::printf("Goals\n");
    std::printf("   round trip median <= 10 ms and >= 30x faster than baseline: %s\n", verdict(tripOk));
    std::printf("   wait cpu <= 2 %% of one core:                                %s\n", verdict(cpuOk));
    std::printf("   answer among 100 unrelated files <= 50 ms:                  %s\n", verdict(crowdOk));
    // Exit code 2 means at least one goal was not met.
    return tripOk && cpuOk && crowdOk ? 0 : 2;
}
