#include "app/program_start.h"

#include <QApplication>
#include <QIcon>

#include "core/page_room.h"
#include "core/platform_signals.h"
#include "device/call_journal.h"
#include "pages/page_table.h"
#include "operations/acesso.h"
#include "shell/screen_fit.h"
#include "core/toolkit_translation.h"

std::unique_ptr<RunningProgram> startProgram(QApplication& app) {
    // A file that may not grow (ulimit -f) fails its write instead of ending the program: a journal
    // entry is dropped, the answer is shown.
    platform::ignoreFileSizeSignal();
    // The menu entry the window belongs to, and its icon in the title bar and the task bar.
    QGuiApplication::setDesktopFileName(QStringLiteral("mfe-kodra"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/mfe-kodra.png")));
    installToolkitTranslation(app);
    setJournalPath(defaultJournalPath());
    setJournalOrigin(QStringLiteral("janela"));
    QStringList arguments = QCoreApplication::arguments();
    const QString programFile = QCoreApplication::applicationFilePath();
    arguments.removeFirst();

    auto program = std::make_unique<RunningProgram>(applicationTitle(programFile));
    StartOptions options;
    options.programFilePath = programFile;
    options.arguments = arguments;
    options.prompter = &program->prompter;
    options.paginas = tabelaDePaginas();
    options.devices = standardDevices();
    options.pageRoomPath = page_room::defaultPath();
    program->window = std::make_unique<TFAtivacao>(options);
    if (!program->window->started()) return nullptr;
    program->prompter.setParent(program->window.get());
    showOnScreen(*program->window);
    return program;
}
