#include "cli/comandos.h"

#include "cli/comandos_dispositivo.h"
#include "operations/verificacao.h"

namespace {

QList<Comando> montaTabela() {
    return {
        {QStringLiteral("consultar"),
         QString(),
         QStringLiteral("O MFE está em operação? (não pede o código)"),
         {},
         0,
         true,
         executaConsultar},
        {QStringLiteral("status"),
         QStringLiteral("[--mfe]"),
         QStringLiteral("Status operacional, no leiaute SAT ou no leiaute MFE."),
         {QCommandLineOption(QStringLiteral("mfe"),
                             QStringLiteral("Leiaute MFE (ConsultarStatusOperacionalMFE)."))},
         0,
         true,
         executaStatus},
        {QStringLiteral("log"),
         QStringLiteral("[--superlog] [-o ARQUIVO]"),
         QStringLiteral("O log do MFE, inteiro ou só o último bloco SuperLog."),
         {QCommandLineOption(QStringLiteral("superlog"), QStringLiteral("Só o último bloco SuperLog.")),
          QCommandLineOption(
              {QStringLiteral("o"), QStringLiteral("saida")},
              QStringLiteral("Grava as linhas em ARQUIVO, como a página de log grava (-: na saída "
                             "padrão)."),
              QStringLiteral("ARQUIVO"))},
         0,
         true,
         executaLog},
        {QStringLiteral("sessao"),
         QStringLiteral("N"),
         QStringLiteral("A resposta guardada da sessão N e o CF-e que ela traz."),
         {},
         1,
         true,
         executaSessao},
        {QStringLiteral("verificar"),
         QStringLiteral("[--dias-sem-transmissao N] [--pendentes N] [--dias-certificado N] [-t SEGUNDOS]"),
         QStringLiteral("Verificação para monitoramento; a primeira linha é \"MFE OK - ...\"."),
         {QCommandLineOption(
              QStringLiteral("dias-sem-transmissao"),
              QStringLiteral("WARNING se a última transmissão tem mais de N dias (padrão: %1).")
                  .arg(verificacao::Limites{}.diasSemTransmissao),
              QStringLiteral("N")),
          QCommandLineOption(QStringLiteral("pendentes"),
                             QStringLiteral("WARNING com mais de N CF-e pendentes de envio (padrão: %1).")
                                 .arg(verificacao::Limites{}.pendentes),
                             QStringLiteral("N")),
          QCommandLineOption(QStringLiteral("dias-certificado"),
                             QStringLiteral("WARNING se o certificado vence em até N dias (padrão: %1).")
                                 .arg(verificacao::Limites{}.diasCertificado),
                             QStringLiteral("N")),
          QCommandLineOption({QStringLiteral("t"), QStringLiteral("timeout")},
                             QStringLiteral("UNKNOWN se a verificação não termina em SEGUNDOS (padrão: %1).")
                                 .arg(verificacao::kTimeoutPadrao),
                             QStringLiteral("SEGUNDOS"))},
         0,
         true,
         executaVerificar},
        {QStringLiteral("relatorio"),
         QStringLiteral("[-o ARQUIVO]"),
         QStringLiteral(
             "Relatório de diagnóstico em HTML: consulta, status nos dois leiautes, log e estado do "
             "programa, sem segredos."),
         {QCommandLineOption(
             {QStringLiteral("o"), QStringLiteral("saida")},
             QStringLiteral("Grava o relatório em ARQUIVO (padrão: a pasta de relatórios; -: na "
                            "saída padrão)."),
             QStringLiteral("ARQUIVO"))},
         0,
         true,
         executaRelatorio},
        {QStringLiteral("metricas"),
         QStringLiteral("[-o ARQUIVO]"),
         QStringLiteral("O estado do MFE no formato de texto do Prometheus (coletor textfile do "
                        "node_exporter)."),
         {QCommandLineOption(
             {QStringLiteral("o"), QStringLiteral("saida")},
             QStringLiteral("Substitui ARQUIVO de uma vez (arquivo temporário na mesma pasta, depois "
                            "renomeado; -: na saída padrão)."),
             QStringLiteral("ARQUIVO"))},
         0,
         true,
         executaMetricas},
    };
}

}  // namespace

const QList<Comando>& tabelaDeComandos() {
    static const QList<Comando> tabela = montaTabela();
    return tabela;
}

const Comando* comandoPorNome(const QString& nome) {
    for (const Comando& c : tabelaDeComandos())
        if (c.nome == nome) return &c;
    return nullptr;
}
