#include <QApplication>

#include "device/call_journal.h"
#include "pages/page_table.h"
#include "shell/fativacao.h"
#include "shell/prompter.h"
#include "shell/screen_fit.h"
#include "shell/toolkit_translation.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    installToolkitTranslation(app);
    setJournalPath(defaultJournalPath());
    QStringList arguments = QCoreApplication::arguments();
    const QString programFile = QCoreApplication::applicationFilePath();
    arguments.removeFirst();

    WidgetPrompter prompter(applicationTitle(programFile));
    StartOptions options;
    options.programFilePath = programFile;
    options.arguments = arguments;
    options.prompter = &prompter;
    options.paginas = tabelaDePaginas();
    TFAtivacao window(options);
    if (!window.started()) return 1;
    prompter.setParent(&window);
    showOnScreen(window);
    return app.exec();
}
