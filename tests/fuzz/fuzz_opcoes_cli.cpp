// The command line's reading: any arguments (one per input line) give a command, a help or version
// text, or a message, exactly one of them.

#include <QByteArray>
#include <QCommandLineParser>
#include <cstdio>
#include <cstdlib>

#include "cli/opcoes.h"
#include "fuzz_target.h"

namespace {

// The reading says what is wrong in its message: the toolkit has nothing to warn about.
void semAvisos(QtMsgType type, const QMessageLogContext&, const QString& text) {
    if (type == QtDebugMsg || type == QtInfoMsg) return;
    std::fprintf(stderr, "aviso durante a leitura da linha: %s\n", qPrintable(text));
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const QtMessageHandler anterior = qInstallMessageHandler(semAvisos);
    Q_UNUSED(anterior);
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    QStringList argumentos{QStringLiteral("mfe-kodra-cli")};
    if (!bytes.isEmpty())
        for (const QByteArray& a : bytes.split('\n')) argumentos << QString::fromUtf8(a);

    QCommandLineParser parser;
    const LeituraDaLinha leitura = leLinha(parser, argumentos);
    const int respostas =
        int(leitura.chamada.has_value()) + int(!leitura.erro.isEmpty()) + int(!leitura.texto.isEmpty());
    Q_ASSERT_X(respostas == 1, "leLinha", "a command, a text or a message");
    if (leitura.chamada) Q_ASSERT_X(leitura.chamada->comando, "leLinha", "a call names its command");
    return 0;
}
