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
    for (const Comando& c : tabelaDeComandos()) {
        t += QStringLiteral("  %1\n      %2\n")
                 .arg((c.nome + QLatin1Char(' ') + c.uso).trimmed(), c.descricao);
        listaOpcoes(t, c.opcoes, QStringLiteral("    "));
    }
    t += QStringLiteral("\nOpções de todos os comandos:\n");
    listaOpcoes(t, comuns(), QString());
    t += QStringLiteral(
        "\nCódigo de ativação (nunca na linha de comando): --codigo-arquivo, a variável\n"
        "MFE_CODIGO_ATIVACAO ou, sem elas, digitado no terminal sem eco.\n\n"
        "Saída: 0 sucesso do MFE; 1 recusado pelo MFE; 2 sem resposta ou MFE ocupado; 64 uso errado;\n"
        "74 erro ao gravar (o arquivo de -o, o relatório ou a saída padrão).\n"
        "verificar: 0 OK, 1 WARNING, 2 CRITICAL, 3 UNKNOWN (também o uso errado).\n");
    return t;
}

LeituraDaLinha leLinha(QCommandLineParser& parser, const QStringList& argumentos) {
    LeituraDaLinha leitura;
    parser.setOptionsAfterPositionalArgumentsMode(QCommandLineParser::ParseAsOptions);
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.addOptions(comuns());
    // An option several commands share (-o) is added once; a second time the parser warns.
    QSet<QString> nomes;
    for (const Comando& c : tabelaDeComandos())
        for (const QCommandLineOption& o : c.opcoes)
            if (!nomes.contains(o.names().constFirst())) {
                nomes.unite(QSet<QString>(o.names().cbegin(), o.names().cend()));
                parser.addOption(o);
            }

    // --integrador=PASTA: the folder is optional, which the parser has no form for.
    QStringList lista;
    for (const QString& a : argumentos) {
        if (a.startsWith(QLatin1String("--integrador="))) {
            lista << QStringLiteral("--integrador") << QStringLiteral("--pasta-integrador")
                  << a.mid(int(qstrlen("--integrador=")));
        } else {
            lista << a;
        }
    }
    if (!parser.parse(lista)) {
        const QStringList desconhecidas = parser.unknownOptionNames();
        leitura.erro =
            desconhecidas.isEmpty()
                ? parser.errorText()
                : QStringLiteral("Opção desconhecida: %1").arg(desconhecidas.join(QStringLiteral(", ")));
        return leitura;
    }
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
    const QString nome = posicionais.takeFirst();
    const Comando* comando = comandoPorNome(nome);
    if (!comando) {
        leitura.erro = QStringLiteral("Comando desconhecido: %1").arg(nome);
        return leitura;
    }
    for (const Comando& outro : tabelaDeComandos()) {
        if (&outro == comando) continue;
        for (const QCommandLineOption& o : outro.opcoes)
            if (parser.isSet(o.names().first())) {
                bool propria = false;
                for (const QCommandLineOption& p : comando->opcoes)
                    propria = propria || p.names() == o.names();
                if (!propria) {
                    leitura.erro = QStringLiteral("A opção --%1 não vale para o comando %2.")
                                       .arg(o.names().first(), comando->nome);
                    return leitura;
                }
            }
    }
    if (parser.isSet(QStringLiteral("dll")) && parser.isSet(QStringLiteral("integrador"))) {
        leitura.erro = QStringLiteral("Escolha --dll ou --integrador, não os dois.");
        return leitura;
    }
    if (posicionais.size() != comando->argumentos) {
        leitura.erro = QStringLiteral("Uso: mfe-kodra-cli %1 %2").arg(comando->nome, comando->uso).trimmed();
        return leitura;
    }
    leitura.chamada = ComandoChamado{comando, posicionais};
    return leitura;
}
