// Start-up of the program against a bare Qt window with one button, in the same run.
//
//     startup_bench [pairs]
//
// Each pair starts both programs as processes of their own, offscreen, in alternating order; each
// tells when its first window has been painted, and ends. The program starts as a user's
// would: from its own folder, with a settings file that chooses the driver library and a plain C
// library in the folder, its parameters file written by a first start that is not counted. Prints
// the median of the wall time (from the start of the process to its first painted window), the
// processor time and the peak memory then of each, and the program's ratio and difference against the bare
// window.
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
    double wallMs = 0;
    double cpuMs = 0;
    double peakMib = 0;
};

struct Series {
    std::vector<double> wall, cpu, peak;
    void add(const Start& s) {
        wall.push_back(s.wallMs);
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

    const double wall = median(window.wall), wallBase = median(baseline.wall);
    const double cpu = median(window.cpu), cpuBase = median(baseline.cpu);
    const double peak = median(window.peak), peakBase = median(baseline.peak);
    const double wallFirst = median(firstStart.wall), cpuFirst = median(firstStart.cpu);
    const double peakFirst = median(firstStart.peak);
    std::printf("%d pairs of starts (median)       program    bare window\n", pairs);
    std::printf("  time to the first window      %7.1f ms  %7.1f ms   %.2fx\n", wall, wallBase,
                wall / wallBase);
    std::printf("  processor time                %7.1f ms  %7.1f ms   %.2fx\n", cpu, cpuBase, cpu / cpuBase);
    std::printf("  peak memory                   %7.1f MB  %7.1f MB   +%.1f MB\n", peak, peakBase,
                peak - peakBase);
    std::printf("first start (every page built and measured)\n");
    std::printf("  time to the first window      %7.1f ms              %.2fx\n", wallFirst,
                wallFirst / wallBase);
    std::printf("  processor time                %7.1f ms              %.2fx\n", cpuFirst,
                cpuFirst / cpuBase);
    std::printf("  peak memory                   %7.1f MB              +%.1f MB\n", peakFirst,
                peakFirst - peakBase);
    const bool timeMet = wall <= 1.2 * wallBase;
    const bool memoryMet = peak - peakBase <= 5.0;
    std::printf("goals: time at most 1.2x %s; memory at most +5 MB %s\n", timeMet ? "met" : "NOT met",
                memoryMet ? "met" : "NOT met");
    return timeMet && memoryMet ? 0 : 2;
}
