#pragma once

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QString>
#include <QStringList>
#include <optional>

struct Comando;

// The options every command takes.
namespace opcoes {
QCommandLineOption json();
QCommandLineOption dll();
QCommandLineOption integrador();       // --integrador, or --integrador=PASTA
QCommandLineOption pastaIntegrador();  // what --integrador=PASTA becomes before parsing
QCommandLineOption codigoArquivo();
}  // namespace opcoes

// The command line read: the command, its own arguments, the parser holding every option's value.
struct ComandoChamado {
    const Comando* comando = nullptr;
    QStringList argumentos;  // after the command's name
};

// Reads the arguments (the program's name first). nullopt with the message in erro when the line is
// wrong; a ComandoChamado without a command when help or the version was asked for (texto holds it).
struct LeituraDaLinha {
    std::optional<ComandoChamado> chamada;
    QString erro;
    QString texto;  // --help or --version
    // With an error: the command the line names (empty when none), and whether --json was asked
    // for, so that the error can be written as the command's object.
    QString comando;
    bool json = false;
};
LeituraDaLinha leLinha(QCommandLineParser& parser, const QStringList& argumentos);

// The whole help text: usage, commands, options, the activation code's sources, exit statuses.
QString textoDeAjuda(QCommandLineParser& parser);
