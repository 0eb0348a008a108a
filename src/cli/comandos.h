#pragma once

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QList>
#include <QString>
#include <optional>

#include "cli/ambiente.h"
#include "operations/acesso.h"
#include "operations/chamada.h"

// One run of a command: what it was given and where it writes.
struct Contexto {
    const QCommandLineParser& parser;
    QStringList argumentos;  // the command's positional arguments
    Ambiente& ambiente;
    // The access of the run: opened for the commands that reach the device, none for the others.
    std::optional<Acesso> acesso;
    bool json = false;
    // The activation code from its source (never the command line); nullopt after the refusal has
    // been written. Asked for only by the commands that need it.
    std::function<std::optional<QString>()> codigo;
    // The device call of the run, on the access; when the access reaches no device, the reason is
    // written and nothing comes back.
    Chamada chamada;
};

// A command of the command line. To add one: write its run function and give it a row in the
// table (comandos.cpp) with its options.
struct Comando {
    QString nome;
    QString uso;        // the arguments after the name, for the help ("N", "[--mfe]")
    QString descricao;  // one line
    QList<QCommandLineOption> opcoes;
    int argumentos = 0;  // positional arguments it takes
    bool acessaDispositivo = true;
    int (*executa)(Contexto&) = nullptr;
};

const QList<Comando>& tabelaDeComandos();
const Comando* comandoPorNome(const QString& nome);
