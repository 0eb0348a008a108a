#include <QApplication>
#include <cstdio>
#include <cstring>
#include <optional>

#include "app/program_start.h"
#include "core/platform.h"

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
    const std::unique_ptr<RunningProgram> program = startProgram(app);
    if (!program) return 1;
    return app.exec();
}
