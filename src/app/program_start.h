#pragma once

#include <QStringList>
#include <memory>

#include "shell/fativacao.h"
#include "shell/prompter.h"

class QApplication;

// The program once started: its prompter and its main window, which live and end together.
struct RunningProgram {
    explicit RunningProgram(const QString& title) : prompter(title) {}
    WidgetPrompter prompter;
    std::unique_ptr<TFAtivacao> window;
};

// Starts the program in a running application: its menu entry and icon, the toolkit's texts in
// Portuguese, the journal of device calls, then the main window with its pages and the standard
// devices, shown on its screen. Null when the start could not complete (the window has shown why).
std::unique_ptr<RunningProgram> startProgram(QApplication& app);
