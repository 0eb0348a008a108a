// mfe-kodra-cli: the device's diagnostics from a terminal, a script or a monitoring system.
#include <QCoreApplication>
#include <QDateTime>
#include <QTextStream>
#include <cstdio>

#include "cli/ambiente.h"
#include "cli/executa.h"
#include "core/platform.h"
#include "core/platform_output.h"
#include "device/call_journal.h"

int main(int argc, char** argv) {
    // Before anything opens a file: a closed standard output must not lend its number to one.
    const bool saidaFechada = platform::guardStandardStreams();
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("mfe-kodra-cli"));
    QCoreApplication::setApplicationVersion(buildVersion());
    // Every device call of the command line goes into the same journal as the window's.
    setJournalPath(defaultJournalPath());
    QTextStream saida(stdout);
    // Nothing written to a closed output arrives: the run ends with the write failure's status.
    if (saidaFechada) saida.setStatus(QTextStream::WriteFailed);
    QTextStream erros(stderr);
    Ambiente ambiente;
    ambiente.pastaDoPrograma = QCoreApplication::applicationDirPath();
    ambiente.variavel = [](const char* nome) { return qEnvironmentVariable(nome); };
    ambiente.leOculto = [](const QString& prompt) { return platform::readHiddenLine(prompt); };
    ambiente.agora = [] { return QDateTime::currentDateTime(); };
    ambiente.saida = &saida;
    ambiente.erros = &erros;
    return executaCli(QCoreApplication::arguments(), ambiente);
}
