#include <QApplication>
#include <QIcon>
#include <cstdio>
#include <cstring>
#include <optional>

#include "core/platform.h"
#include "device/call_journal.h"
#include "pages/page_table.h"
#include "shell/device_choice.h"
#include "shell/fativacao.h"
#include "shell/prompter.h"
#include "shell/screen_fit.h"
#include "shell/toolkit_translation.h"

namespace {

// "--help" and "--version" as the only argument print and end before any window or display is
// needed; every other argument goes to the window, whose own rules ("/ADMIN", "/DLL=") decide.
std::optional<int> semJanela(int argc, char** argv) {
    if (argc != 2) return std::nullopt;
    if (std::strcmp(argv[1], "--version") == 0) {
        std::printf("mfe-kodra %s\n", buildVersion().toUtf8().constData());
        return 0;
    }
    if (std::strcmp(argv[1], "--help") != 0 && std::strcmp(argv[1], "-h") != 0) return std::nullopt;
    std::fputs(
        "Uso: mfe-kodra [/ADMIN | /DLL=<nome>]\n"
        "\n"
        "Ativa, configura, testa e consulta o MFE pela janela.\n"
        "\n"
        "  /ADMIN        mostra também as operações de venda e cancelamento\n"
        "  /DLL=<nome>   carrega a biblioteca <nome> da pasta do programa\n"
        "  --help        mostra esta ajuda e termina\n"
        "  --version     mostra a versão e termina\n"
        "\n"
        "Sem argumento, o programa usa o modo de acesso gravado em mfe-kodra.ini.\n"
        "Sem janela: mfe-kodra-cli --help.\n",
        stdout);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (const auto saida = semJanela(argc, argv)) return *saida;
    QApplication app(argc, argv);
    // The menu entry the window belongs to, and its icon in the title bar and the task bar.
    QGuiApplication::setDesktopFileName(QStringLiteral("mfe-kodra"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/mfe-kodra.png")));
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
    options.devices = standardDevices();
    TFAtivacao window(options);
    if (!window.started()) return 1;
    prompter.setParent(&window);
    showOnScreen(window);
    return app.exec();
}
