// Drives the program offscreen against the emulated device and saves a picture of each page at
// work, for the README. Usage: mfe-screenshots <output folder> [dll|integrador] [--screen WxH name...]
// The screen is 1920x1080 unless --screen gives another size; with --screen only the pictures
// named after it are saved, as <name>-WxH.png, the window shown as the program shows it there.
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
#include "shell/screen_fit.h"
#include "core/toolkit_translation.h"
#include "shot_registry.h"
#include "support/offscreen_screens.h"

// A function-local static is constructed on first call, so it exists even when used from other
// files' static initialisers.
QList<Shot>& shotRegistry() {
    static QList<Shot> shots;
    return shots;
}

// Processes events in slices of at most 20 ms, sleeping 5 ms between them, until ms milliseconds
// have passed, so replies and repaints land before a picture is taken.
void ShotContext::settle(int ms) {
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
}

bool ShotContext::save(const QString& name) {
    // A name not asked for is skipped but reports success, so the step still runs its clicks and
    // later steps find the device in the state they expect.
    if (!only.isEmpty() && !only.contains(name)) return true;
    settle();
    // An open modal dialog is grabbed instead of the main window.
    QWidget* target = QApplication::activeModalWidget() ? QApplication::activeModalWidget() : &window;
    const QString file = output.filePath(name + suffix + QStringLiteral(".png"));
    const bool ok = target->grab().save(file);
    std::fprintf(stderr, "%s %s\n", ok ? "saved" : "FAILED", qPrintable(file));
    return ok;
}

int main(int argc, char** argv) {
    QStringList args;
    for (int i = 0; i < argc; ++i) args << QString::fromLocal8Bit(argv[i]);
    // With "out dll --screen 1366x768 02-ativacao-dll", args keeps program, out and dll, screen
    // becomes 1366x768 and only holds 02-ativacao-dll, saved as 02-ativacao-dll-1366x768.png.
    const qsizetype screenOption = args.indexOf(QStringLiteral("--screen"));
    QStringList only;
    QSize screen(1920, 1080);
    if (screenOption >= 0) {
        screen = parseScreenSize(args.value(screenOption + 1));
        only = args.mid(screenOption + 2);
        args = args.mid(0, screenOption);
    }
    // Exit code 2 for a missing output folder, an invalid size or --screen without names.
    if (args.size() < 2 || !screen.isValid() || (screenOption >= 0 && only.isEmpty())) {
        std::fprintf(stderr,
                     "usage: mfe-screenshots <output folder> [dll|integrador] [--screen WxH name...]\n");
        return 2;
    }
    QTemporaryDir screenFolder;
    // The offscreen screen is set up before the QApplication is constructed; failure ends the run
    // with 1.
    if (!useOffscreenScreens(screenFolder.path(), {{QStringLiteral("tela"), QRect(QPoint(0, 0), screen)}}))
        return 1;
    QApplication app(argc, argv);
    installToolkitTranslation(app);
    QDir output(QFileInfo(args[1]).absoluteFilePath());  // steps may change the working folder
    output.mkpath(QStringLiteral("."));
    // Any mode other than integrador runs through the library, but the given word still ends each
    // picture name.
    const QString mode = args.size() > 2 ? args[2] : QStringLiteral("dll");

    // A program folder and an emulated device of their own, never the user's.
    QTemporaryDir folder;
    qputenv("MFE_EMULADOR_DB", folder.filePath(QStringLiteral("device.sqlite")).toLocal8Bit());
    const QString program = folder.filePath(QStringLiteral("mfe-kodra"));
    // The library is installed as a versioned file behind a libmfe.so link in both modes.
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
    // The program path names a file that is never created, so the version lookup answers for it
    // with buildVersion and passes every other file on to GetEXEVersionData.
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
                         tabelaDePaginas(),
                         {},
                         folder.filePath(QStringLiteral("paginas.txt"))};
    // As a user's program starts: an earlier start measured the pages, so this one builds each page
    // when it is first opened.
    { TFAtivacao measuring(options); }
    TFAtivacao window(options);
    if (!window.started()) return 1;
    showOnScreen(window);

    // Shots run sorted by their order number, ties keeping registration order; activation (20),
    // for example, runs before association (30).
    QList<Shot> shots = shotRegistry();
    std::stable_sort(shots.begin(), shots.end(),
                     [](const Shot& a, const Shot& b) { return a.order < b.order; });
    const QString suffix =
        only.isEmpty() ? QString() : QStringLiteral("-%1x%2").arg(screen.width()).arg(screen.height());
    ShotContext context{window, prompter, output, mode, only, suffix};
    for (const Shot& shot : shots) {
        std::fprintf(stderr, "-- %s\n", qPrintable(shot.name));
        shot.run(context);
    }
    window.close();
    // The service, when started, is killed once all pictures are taken.
    if (service.state() != QProcess::NotRunning) {
        service.kill();
        service.waitForFinished();
    }
    return 0;
}
