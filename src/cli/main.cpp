// mfe-kodra-cli: the device's diagnostics from a terminal, a script or a monitoring system.
#include <QCoreApplication>
#include <QDateTime>
#include <QTextStream>
#include <cstdio>

#include "cli/ambiente.h"
#include "cli/executa.h"
#include "core/platform.h"
#include "core/platform_exit.h"
#include "core/platform_output.h"
#include "core/platform_signals.h"
#include "core/toolkit_translation.h"
#include "device/call_journal.h"

int main(int argc, char** argv) {
    // Before anything opens a file: a closed standard output must not lend its number to one.
    const bool saidaFechada = platform::guardStandardStreams();
    // A file that may not grow (ulimit -f) fails its write instead of ending the program after the
    // device has answered.
    platform::ignoreFileSizeSignal();
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("mfe-kodra-cli"));
    QCoreApplication::setApplicationVersion(buildVersion());
    // The argument parser's own messages in Portuguese, as every other text.
    installToolkitTranslation(app);
    QTextStream saida(stdout);
    // Nothing written to a closed output arrives: the run ends with the write failure's status.
    if (saidaFechada) saida.setStatus(QTextStream::WriteFailed);
    QTextStream erros(stderr);
    // Every device call of the command line goes into the same journal as the window's; one that
    // cannot be recorded is said in one line once the answer has been printed, and the call goes on.
    setJournalPath(defaultJournalPath());
    QStringList semRegistro;
    setJournalFailureReport([&semRegistro](const QString& linha) { semRegistro << linha; });
    Ambiente ambiente;
    ambiente.pastaDoPrograma = QCoreApplication::applicationDirPath();
    ambiente.variavel = [](const char* nome) { return qEnvironmentVariable(nome); };
    ambiente.leOculto = [](const QString& prompt) { return platform::readHiddenLine(prompt); };
    ambiente.agora = [] { return QDateTime::currentDateTime(); };
    ambiente.saida = &saida;
    ambiente.erros = &erros;
    ambiente.encerra = [&](int status) {
        saida.flush();
        setJournalFailureReport({});
        for (const QString& linha : semRegistro) erros << linha << '\n';
        erros.flush();
        platform::endProcessNow(status);
    };
    const int status = executaCli(QCoreApplication::arguments(), ambiente);
    setJournalFailureReport({});
    for (const QString& linha : semRegistro) erros << linha << '\n';
    erros.flush();
    return status;
}
