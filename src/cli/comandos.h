#pragma once

#include <QCommandLineParser>
#include <QList>
#include <QString>
#include <functional>
#include <optional>

#include "cli/ambiente.h"
#include "cli/opcao.h"
#include "operations/acesso.h"
#include "operations/chamada.h"

struct Comando;

// One run of a command: what it was given and where it writes.
struct Contexto {
    const Comando& comando;
    const QCommandLineParser& parser;
    QStringList argumentos;  // the command's positional arguments, checked against its row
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
    QString erroDoCodigo;  // why codigo() gave nothing

    // The command's options and arguments, by their type.
    bool le(const OpcaoMarcada& o) const { return o.le(parser); }
    QString le(const OpcaoTexto& o) const { return o.le(parser); }
    std::optional<int> le(const OpcaoNumero& o) const { return o.le(parser); }
    int le(const Argumento& a) const;
};

// A command of the command line: its own options and positional arguments, declared in its file
// beside its run function, and its row in the table (comandos.cpp).
struct Comando {
    QString nome;
    QString descricao;  // one line
    QList<const Opcao*> opcoes;
    QList<const Argumento*> argumentos;
    bool acessaDispositivo = true;
    int (*executa)(Contexto&) = nullptr;

    // What follows the name in the help: "[--superlog] [-o ARQUIVO]", "N".
    QString uso() const;
    // The option of this command named so, or null.
    const Opcao* opcao(const QString& nomeDaOpcao) const;
};

const QList<const Comando*>& tabelaDeComandos();
const Comando* comandoPorNome(const QString& nome);
