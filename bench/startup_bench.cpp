// Start-up of the program against a bare Qt window with one button, in the same run.
//
//     startup_bench [pairs]
//
// Each pair starts both programs as processes of their own, offscreen, in alternating order; each
// tells when its first window has been painted, and ends. The program starts as a user's would: from
// its own folder, with a settings file that chooses the driver library and a plain C library in the
// folder, its parameters file and the kept room of its pages written by a first start that is not
// counted. For each it prints the medians of the time from the start of the process to its first
// painted window, of the whole process (which ends there), of the processor time and of the peak
// memory, with the program's ratio or difference against the bare window; then the same for a
// start without the kept room (the first start after an installation or an upgrade, which builds
// and measures every page). Exits with 0 when the goals are met (the whole process at most 1.2 times
// the bare window's, at most 5 MB more memory), 2 otherwise.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

namespace {

struct Start {
    double wallMs = 0;   // to the first painted window
    double wholeMs = 0;  // the whole process, which ends at its first painted window
    double cpuMs = 0;
    double peakMib = 0;
};

struct Series {
    std::vector<double> wall, whole, cpu, peak;
    void add(const Start& s) {
        wall.push_back(s.wallMs);
        whole.push_back(s.wholeMs);
        cpu.push_back(s.cpuMs);
        peak.push_back(s.peakMib);
    }
};

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

bool run(const QString& program, const QProcessEnvironment& env, Start* start) {
    QProcess process;
    process.setProcessEnvironment(env);
    process.setWorkingDirectory(QFileInfo(program).path());
    const auto started = std::chrono::duration_cast<std::chrono::microseconds>(
        std::chrono::system_clock::now().time_since_epoch());
    process.start(program, {});
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0) {
        std::fprintf(stderr, "%s did not start cleanly:\n%s\n", qPrintable(program),
                     process.readAllStandardError().constData());
        return false;
    }
    const auto ended = std::chrono::duration_cast<std::chrono::microseconds>(
        std::chrono::system_clock::now().time_since_epoch());
    start->wholeMs = double((ended - started).count()) / 1000;
    // The wall clock, not a monotonic one: the child's reading must be comparable with this one.
    const QList<QByteArray> figures = process.readAllStandardOutput().trimmed().split(' ');
    if (figures.size() != 3) return false;
    start->wallMs = (figures[0].toDouble() - double(started.count())) / 1000;
    start->cpuMs = figures[1].toDouble() / 1000;
    start->peakMib = figures[2].toDouble() / 1024;
    return true;
}

bool copy(const QString& from, const QString& to) {
    QFile::remove(to);
    return QFile::copy(from, to) &&
           QFile::setPermissions(to, QFile::permissions(from) | QFileDevice::ExeOwner);
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int pairs = args.size() > 1 ? std::max(3, args[1].toInt()) : 30;

    // The program's folder as a user has it: the program, the settings file, the driver library.
    QTemporaryDir temporary;
    const QDir folder(temporary.path());
    folder.mkpath(QStringLiteral("programa"));
    folder.mkpath(QStringLiteral("home"));
    const QString program = folder.filePath(QStringLiteral("programa/mfe-kodra"));
    if (!copy(QStringLiteral(STARTUP_WINDOW), program) ||
        !copy(QStringLiteral(PLAIN_C_DRIVER), folder.filePath(QStringLiteral("programa/libmfe.so")))) {
        std::fprintf(stderr, "the program's folder could not be made\n");
        return 1;
    }
    QFile settings(folder.filePath(QStringLiteral("programa/mfe-kodra.ini")));
    if (!settings.open(QIODevice::WriteOnly) || settings.write("[DEFAULT]\r\nACESSO=DLL\r\n") < 0) return 1;
    settings.close();

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("HOME"), folder.filePath(QStringLiteral("home")));
    env.remove(QStringLiteral("XDG_DATA_HOME"));
    env.remove(QStringLiteral("XDG_CONFIG_HOME"));

    const QString bare = QStringLiteral(STARTUP_BARE);
    Start warm;
    if (!run(program, env, &warm) || !run(bare, env, &warm)) return 1;  // the first start writes files

    const QString keptRoom = folder.filePath(QStringLiteral("home/.cache/mfe-kodra/paginas.txt"));
    if (!QFile::exists(keptRoom)) {
        std::fprintf(stderr, "the first start kept no room for the pages\n");
        return 1;
    }
    Series window, baseline, firstStart;
    for (int i = 0; i < pairs; ++i) {
        Start a, b, c;
        const bool ok = i % 2 == 0 ? run(program, env, &a) && run(bare, env, &b)
                                   : run(bare, env, &b) && run(program, env, &a);
        if (!ok) return 1;
        window.add(a);
        baseline.add(b);
        if (!QFile::remove(keptRoom) || !run(program, env, &c)) return 1;
        firstStart.add(c);
    }

    auto line = [](const char* what, const char* unit, double ours, double theirs, bool difference) {
        if (difference)
            std::printf("  %-28s %8.1f %s %8.1f %s   %+.1f %s\n", what, ours, unit, theirs, unit,
                        ours - theirs, unit);
        else
            std::printf("  %-28s %8.1f %s %8.1f %s   %.2fx\n", what, ours, unit, theirs, unit, ours / theirs);
    };
    auto table = [&](const Series& ours) {
        line("to the first window", "ms", median(ours.wall), median(baseline.wall), false);
        line("whole process", "ms", median(ours.whole), median(baseline.whole), false);
        line("processor time", "ms", median(ours.cpu), median(baseline.cpu), false);
        line("peak memory", "MB", median(ours.peak), median(baseline.peak), true);
    };
    std::printf("%d pairs of starts, medians          program     bare window\n", pairs);
    table(window);
    std::printf("first start, every page built and measured\n");
    table(firstStart);
    const bool timeMet = median(window.whole) <= 1.2 * median(baseline.whole);
    const bool memoryMet = median(window.peak) - median(baseline.peak) <= 5.0;
    std::printf("goals: whole process at most 1.2x %s; memory at most +5 MB %s\n",
                timeMet ? "met" : "NOT met", memoryMet ? "met" : "NOT met");
    return timeMet && memoryMet ? 0 : 2;
}
