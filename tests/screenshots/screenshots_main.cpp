// Drives the program offscreen against the emulated device and saves a picture of each page at
// work, for the README. Usage: mfe-screenshots <output folder> [dll|integrador]
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <cstdio>

#include "pages/page_table.h"
#include "screenshot_prompter.h"
#include "shell/fativacao.h"
#include "shot_registry.h"

QList<Shot>& shotRegistry() {
    static QList<Shot> shots;
    return shots;
}

void ShotContext::settle(int ms) {
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
}

bool ShotContext::save(const QString& name) {
    settle();
    QWidget* target = QApplication::activeModalWidget() ? QApplication::activeModalWidget() : &window;
    const QString file = output.filePath(name + QStringLiteral(".png"));
    const bool ok = target->grab().save(file);
    std::fprintf(stderr, "%s %s\n", ok ? "saved" : "FAILED", qPrintable(file));
    return ok;
}

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: mfe-screenshots <output folder> [dll|integrador]\n");
        return 2;
    }
    QDir output(QFileInfo(args[1]).absoluteFilePath());  // steps may change the working folder
    output.mkpath(QStringLiteral("."));
    const QString mode = args.size() > 2 ? args[2] : QStringLiteral("dll");

    // A program folder and an emulated device of their own, never the user's.
    QTemporaryDir folder;
    qputenv("MFE_EMULADOR_DB", folder.filePath(QStringLiteral("device.sqlite")).toLocal8Bit());
    const QString program = folder.filePath(QStringLiteral("mfe-kodra"));
    QFile::copy(QStringLiteral(EMULATOR_LIBRARY), folder.filePath(QStringLiteral("libmfe.so.01.05.00")));
    QFile::link(QStringLiteral("libmfe.so.01.05.00"), folder.filePath(QStringLiteral("libmfe.so")));
    QProcess service;
    QByteArray settings = "[DEFAULT]\r\nACESSO=DLL\r\n";
    if (mode == QLatin1String("integrador")) {
        const QString root = folder.filePath(QStringLiteral("Integrador"));
        service.setProgram(QStringLiteral(INTEGRADOR_EMULADOR));
        service.setArguments({QStringLiteral("--dir"), root});
        service.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        service.start();
        if (!service.waitForStarted()) return 1;
        QElapsedTimer wait;
        wait.start();
        while (!QDir(root).exists(QStringLiteral("Input")) && wait.elapsed() < 10000) QThread::msleep(20);
        settings = "[DEFAULT]\r\nACESSO=INTEGRADOR\r\n[INTEGRADOR]\r\nDIRETORIO=" + root.toUtf8() + "\r\n";
    }
    QFile ini(folder.filePath(QStringLiteral("mfe-kodra.ini")));
    if (!ini.open(QIODevice::WriteOnly)) return 1;
    ini.write(settings);
    ini.close();

    ScreenshotPrompter prompter;
    StartOptions options{program,
                         {},
                         &prompter,
                         [](const QString& file) -> std::optional<TEXEVersionData> {
                             if (file.endsWith(QLatin1String("mfe-kodra"))) {
                                 TEXEVersionData v;
                                 v.FileVersion = buildVersion();
                                 return v;
                             }
                             return GetEXEVersionData(file);
                         },
                         nullptr,
                         tabelaDePaginas()};
    TFAtivacao window(options);
    if (!window.started()) return 1;
    window.show();

    QList<Shot> shots = shotRegistry();
    std::stable_sort(shots.begin(), shots.end(),
                     [](const Shot& a, const Shot& b) { return a.order < b.order; });
    ShotContext context{window, prompter, output, mode};
    for (const Shot& shot : shots) {
        std::fprintf(stderr, "-- %s\n", qPrintable(shot.name));
        shot.run(context);
    }
    window.close();
    if (service.state() != QProcess::NotRunning) {
        service.kill();
        service.waitForFinished();
    }
    return 0;
}
