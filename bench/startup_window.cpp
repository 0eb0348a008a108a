// The program as it starts, up to its first painted window.
#include <QApplication>

#include "app/program_start.h"
#include "startup_probe.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const std::unique_ptr<RunningProgram> program = startProgram(app);
    if (!program) return 1;
    quitAfterFirstPaint(app);
    return app.exec();
}
