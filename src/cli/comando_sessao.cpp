#include "cli/codigos_saida.h"
#include "cli/comandos.h"
#include "cli/comandos_dispositivo.h"
#include "cli/relato.h"
#include "operations/consulta_sessao.h"

int executaSessao(Contexto& c) {
    bool ok = false;
    const int numero = c.argumentos.value(0).toInt(&ok, 10);
    if (!ok || numero < 0 || numero > 999999) {
        *c.ambiente.erros << QStringLiteral("O número da sessão deve ser um número de 0 a 999999.\n");
        c.ambiente.erros->flush();
        return saida::kUsoErrado;
    }
    const auto codigo = c.codigo();
    if (!codigo) return saida::kUsoErrado;
    const auto r = c.chamada(consulta_sessao::pedido({QString::number(numero), *codigo}));
    if (!r) return saida::kSemResposta;
    const consulta_sessao::Desfecho lido = consulta_sessao::le(*r, c.acesso->msgFalhaComunicacao());
    if (!lido.respostaArmazenada) {
        // No stored answer: the query's own code and message say why.
        escreveRelato(c, Relato{*r, {}, {}, {}});
        return saida::paraResposta(*r);
    }
    Relato relato{*r, lido.mensagens, {}, {}};
    relato.linhas << QStringLiteral("Resposta guardada da sessão %1:").arg(numero) << r->retorno();
    relato.extra.insert(QStringLiteral("armazenada"), r->retorno());
    if (const auto& venda = lido.venda) {
        // A stored sale: its session and its key with the document.
        relato.linhas << QStringLiteral("Sessão: ") + venda->sessao
                      << QStringLiteral("Chave: ") + venda->chave << venda->linhas;
        relato.extra.insert(QStringLiteral("chave"), venda->chave);
        relato.extra.insert(QStringLiteral("documento"), venda->linhas.join(QLatin1Char('\n')));
    }
    escreveRelato(c, relato);
    // The query itself succeeded whatever the stored answer says; an empty answer is no answer.
    return r->codigo() ? saida::kSucesso : saida::kSemResposta;
}
