#include <QApplication>

#include "pages/page_table.h"
#include "shell/device_choice.h"
#include "shell/fativacao.h"
#include "shell/prompter.h"
#include "shell/screen_fit.h"
#include "shell/toolkit_translation.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    installToolkitTranslation(app);
    QStringList arguments = QCoreApplication::arguments();
    const QString programFile = QCoreApplication::applicationFilePath();
    arguments.removeFirst();

    WidgetPrompter prompter(applicationTitle(programFile));
    StartOptions options;
    options.programFilePath = programFile;
    options.arguments = arguments;
    options.prompter = &prompter;
    options.paginas = tabelaDePaginas();
    options.devices = standardDevices();
    TFAtivacao window(options);
    if (!window.started()) return 1;
    prompter.setParent(&window);
    showOnScreen(window);
    return app.exec();
}
