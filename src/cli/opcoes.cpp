/*
 * Declares the options common to every command and reads the command line in stages. A raw scan
 * first finds the named command and --json, so that even a failed parse can be reported as that
 * command's JSON. The parser then reads a rewritten argument list. The result is checked against
 * the command table for the command, option ownership, --dll/--integrador exclusivity, argument
 * count and argument bounds. The help text is built from the same table and option lists.
 */
#include "cli/opcoes.h"

#include <QSet>

#include "cli/codigos_saida.h"
#include "cli/comandos.h"
#include "core/platform.h"

namespace opcoes {

QCommandLineOption json() {
    return {QStringLiteral("json"), QStringLiteral("Escreve um objeto JSON (UTF-8) em vez do texto.")};
}
QCommandLineOption dll() {
    return {QStringLiteral("dll"),
            QStringLiteral("Acesso pela DLL nesta execução, qualquer que seja a configuração.")};
}
QCommandLineOption integrador() {
    return {
        QStringLiteral("integrador"),
        QStringLiteral("Acesso pelo Integrador nesta execução; --integrador=PASTA escolhe a pasta raiz.")};
}
QCommandLineOption pastaIntegrador() {
    // It has no description and is hidden from help; it only carries the folder split off from
    // --integrador=PASTA.
    QCommandLineOption o(QStringLiteral("pasta-integrador"), QString(), QStringLiteral("PASTA"));
    o.setFlags(QCommandLineOption::HiddenFromHelp);
    return o;
}
QCommandLineOption codigoArquivo() {
    return {QStringLiteral("codigo-arquivo"),
            QStringLiteral("Lê o código de ativação da primeira linha do ARQUIVO (só o dono pode lê-lo)."),
            QStringLiteral("ARQUIVO")};
}

}  // namespace opcoes

namespace {

QCommandLineOption ajuda() {
    return {{QStringLiteral("h"), QStringLiteral("help")}, QStringLiteral("Mostra esta ajuda e termina.")};
}
QCommandLineOption versao() {
    // Three names, so -v, -V and --version all ask for the version.
    return {{QStringLiteral("v"), QStringLiteral("V"), QStringLiteral("version")},
            QStringLiteral("Mostra a versão e termina.")};
}

QList<QCommandLineOption> comuns() {
    return {opcoes::json(),
            opcoes::dll(),
            opcoes::integrador(),
            opcoes::pastaIntegrador(),
            opcoes::codigoArquivo(),
            ajuda(),
            versao()};
}

// Each name gets one dash when it has one letter and two otherwise, followed by the value name:
// versao() gives "-v, -V, --version".
QString nomesDaOpcao(const QCommandLineOption& o) {
    QStringList nomes;
    for (const QString& n : o.names())
        nomes << (n.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + n;
    QString texto = nomes.join(QStringLiteral(", "));
    if (!o.valueName().isEmpty()) texto += QLatin1Char(' ') + o.valueName();
    return texto;
}

void listaOpcoes(QString& texto, const QList<QCommandLineOption>& lista, const QString& recuo) {
    for (const QCommandLineOption& o : lista) {
        if (o.flags() & QCommandLineOption::HiddenFromHelp) continue;
        QString nomes = nomesDaOpcao(o);
        // The parser has no optional-value form, so the optional folder is shown by hand.
        if (o.names().contains(QStringLiteral("integrador"))) nomes += QStringLiteral("[=PASTA]");
        texto += QStringLiteral("%1  %2\n%1      %3\n").arg(recuo, nomes, o.description());
    }
}

}  // namespace

QString textoDeAjuda(QCommandLineParser&) {
    QString t = QStringLiteral(
        "Uso: mfe-kodra-cli [opções] <comando> [argumentos]\n\n"
        "Consulta o MFE sem janela, com as configurações do mfe-kodra (modo de acesso, pasta do\n"
        "Integrador, pastas da DLL).\n\nComandos:\n");
    for (const Comando* c : tabelaDeComandos()) {
        // Trimmed so that a command without arguments has no trailing space after its name.
        t += QStringLiteral("  %1\n      %2\n")
                 .arg((c->nome + QLatin1Char(' ') + c->uso()).trimmed(), c->descricao);
        QList<QCommandLineOption> proprias;
        for (const Opcao* o : c->opcoes) proprias << o->linha();
        // The command's own options sit under it, indented deeper than the common ones.
        listaOpcoes(t, proprias, QStringLiteral("    "));
    }
    t += QStringLiteral("\nOpções de todos os comandos:\n");
    listaOpcoes(t, comuns(), QString());
    t += QStringLiteral(
        "\nCódigo de ativação (nunca na linha de comando): --codigo-arquivo, a variável\n"
        "MFE_CODIGO_ATIVACAO ou, sem elas, digitado no terminal sem eco.\n\nSaída:\n");
    for (const saida::Descricao& d : saida::tabela())
        t += QStringLiteral("  %1  %2\n").arg(d.status, 2).arg(d.texto);
    t += QStringLiteral("verificar:\n");
    for (const saida::Descricao& d : saida::tabelaDoPlugin())
        t += QStringLiteral("  %1  %2\n").arg(d.status, 2).arg(d.texto);
    return t;
}

namespace {

// The command the arguments name: the first that is no option and no option's value.
QString comandoNomeado(const QStringList& argumentos) {
    // Index 0 is the program's name. After "--", the next argument is the command, or empty when
    // there is none.
    for (qsizetype i = 1; i < argumentos.size(); ++i) {
        const QString& a = argumentos[i];
        if (a == QLatin1String("--")) return argumentos.value(i + 1);
        if (a.startsWith(QLatin1Char('-'))) {
            // An option that takes a value takes the next argument unless given with "=".
            const QString nome = a.mid(a.startsWith(QLatin1String("--")) ? 2 : 1);
            // A "--name=value" argument matches no option name here, so it does not consume the
            // next argument.
            bool comValor = nome == QLatin1String("codigo-arquivo");
            for (const Comando* c : tabelaDeComandos())
                if (const Opcao* o = c->opcao(nome)) comValor = comValor || !o->linha().valueName().isEmpty();
            // The value is skipped so that, in "-o saida.txt cmd", the file name is not taken as
            // the command.
            if (comValor) ++i;
            continue;
        }
        return a;
    }
    return {};
}

bool pedeJson(const QStringList& argumentos) {
    for (qsizetype i = 1; i < argumentos.size(); ++i) {
        // Anything after "--" is positional, so a later --json there is not a request. The
        // single-dash form is accepted because the parser reads one-dash words as long options.
        if (argumentos[i] == QLatin1String("--")) return false;
        if (argumentos[i] == QLatin1String("--json") || argumentos[i] == QLatin1String("-json")) return true;
    }
    return false;
}

// "-1" read as an option: a number where the command takes one, said as the argument's error.
std::optional<QString> numeroComoOpcao(const QStringList& desconhecidas, const Comando* comando) {
    // Applies only to a command that takes arguments, and only when every unknown name is a whole
    // number: "cmd -1" makes the parser report unknown option "1", which becomes the first
    // argument's error.
    if (!comando || comando->argumentos.isEmpty() || desconhecidas.isEmpty()) return std::nullopt;
    for (const QString& nome : desconhecidas) {
        bool ok = false;
        nome.toLongLong(&ok, 10);
        if (!ok) return std::nullopt;
    }
    return comando->argumentos.constFirst()->erro;
}

}  // namespace

LeituraDaLinha leLinha(QCommandLineParser& parser, const QStringList& argumentos) {
    LeituraDaLinha leitura;
    leitura.json = pedeJson(argumentos);
    const QString nomeado = comandoNomeado(argumentos);
    const Comando* nomeadoNaTabela = comandoPorNome(nomeado);
    // Kept before parsing so that any error below can still name the command in its JSON.
    if (nomeadoNaTabela) leitura.comando = nomeado;
    parser.setOptionsAfterPositionalArgumentsMode(QCommandLineParser::ParseAsOptions);
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.addOptions(comuns());
    // An option several commands share (-o) is added once; a second time the parser warns.
    QSet<QString> nomes;
    // Deduplicated by first name only, while every name of an added option is recorded.
    for (const Comando* c : tabelaDeComandos())
        for (const Opcao* o : c->opcoes)
            if (!nomes.contains(o->linha().names().constFirst())) {
                nomes.unite(QSet<QString>(o->linha().names().cbegin(), o->linha().names().cend()));
                parser.addOption(o->linha());
            }

    // --integrador=PASTA: the folder is optional, which the parser has no form for.
    QStringList lista;
    for (const QString& a : argumentos) {
        if (a.startsWith(QLatin1String("--integrador="))) {
            // "--integrador=/opt/x" becomes "--integrador --pasta-integrador /opt/x", which sets
            // both the mode and the folder.
            lista << QStringLiteral("--integrador") << QStringLiteral("--pasta-integrador")
                  << a.mid(int(qstrlen("--integrador=")));
        } else {
            lista << a;
        }
    }
    if (!parser.parse(lista)) {
        // A parse failure with no unknown option, such as an option missing its value, uses the
        // parser's own text.
        const QStringList desconhecidas = parser.unknownOptionNames();
        if (const auto erro = numeroComoOpcao(desconhecidas, nomeadoNaTabela))
            leitura.erro = *erro;
        else
            leitura.erro = desconhecidas.isEmpty() ? parser.errorText()
                                                   : QStringLiteral("Opção desconhecida: %1")
                                                         .arg(desconhecidas.join(QStringLiteral(", ")));
        return leitura;
    }
    // Help and version are answered before a command is required, so "--help" alone succeeds.
    if (parser.isSet(QStringLiteral("help"))) {
        leitura.texto = textoDeAjuda(parser);
        return leitura;
    }
    if (parser.isSet(QStringLiteral("version"))) {
        leitura.texto = QStringLiteral("mfe-kodra-cli ") + buildVersion() + QLatin1Char('\n');
        return leitura;
    }
    QStringList posicionais = parser.positionalArguments();
    if (posicionais.isEmpty()) {
        leitura.erro = QStringLiteral("Informe um comando (mfe-kodra-cli --help mostra a lista).");
        return leitura;
    }
    // What remains in posicionais are the command's own arguments.
    const QString nome = posicionais.takeFirst();
    const Comando* comando = comandoPorNome(nome);
    if (!comando) {
        leitura.erro = QStringLiteral("Comando desconhecido: %1").arg(nome);
        return leitura;
    }
    leitura.comando = nome;
    // An option that belongs to other commands is refused unless the chosen command also declares
    // one under the same first name, such as a shared -o.
    for (const Comando* outro : tabelaDeComandos()) {
        if (outro == comando) continue;
        for (const Opcao* o : outro->opcoes) {
            const QString primeiro = o->linha().names().constFirst();
            if (parser.isSet(primeiro) && !comando->opcao(primeiro)) {
                leitura.erro =
                    QStringLiteral("A opção --%1 não vale para o comando %2.").arg(primeiro, comando->nome);
                return leitura;
            }
        }
    }
    if (parser.isSet(QStringLiteral("dll")) && parser.isSet(QStringLiteral("integrador"))) {
        leitura.erro = QStringLiteral("Escolha --dll ou --integrador, não os dois.");
        return leitura;
    }
    // The count must match exactly, and the usage line shows what the command expects.
    if (posicionais.size() != comando->argumentos.size()) {
        leitura.erro =
            QStringLiteral("Uso: mfe-kodra-cli %1 %2").arg(comando->nome, comando->uso()).trimmed();
        return leitura;
    }
    for (qsizetype i = 0; i < posicionais.size(); ++i) {
        // Bounds are inclusive, and the first argument out of them gives its own message.
        if (!comando->argumentos[i]->le(posicionais[i])) {
            leitura.erro = comando->argumentos[i]->erro;
            return leitura;
        }
    }
    // Only a fully valid line gets a chamada; every earlier return leaves it unset, with erro or
    // texto filled.
    leitura.chamada = ComandoChamado{comando, posicionais};
    return leitura;
}
