#include "cli/codigos_saida.h"
#include "cli/comandos.h"
#include "cli/comandos_dispositivo.h"
#include "cli/relato.h"
#include "core/resposta_documento.h"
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
    const auto r = c.chamada(consulta_sessao::pedido(*codigo, numero));
    if (!r) return saida::kSemResposta;
    const consulta_sessao::Resultado lido = consulta_sessao::le(*r, c.acesso->msgFalhaComunicacao());
    if (!lido.respostaArmazenada) {
        // No stored answer: the query's own code and message say why.
        escreveRelato(c, Relato{*r, {}, {}, {}});
        return saida::paraResposta(*r);
    }
    Relato relato{*r, lido.mensagens, {}, {}};
    relato.linhas << QStringLiteral("Resposta guardada da sessão %1:").arg(numero) << r->retorno();
    relato.extra.insert(QStringLiteral("armazenada"), r->retorno());
    if (lido.documento) {
        // A stored sale: its session (item 0) and its key (item 8) with the document.
        const Resposta guardada(*lido.respostaArmazenada);
        const QString chave = guardada.texto(8);
        const QStringList documento = linhasDoDocumento(*lido.documento);
        relato.linhas << QStringLiteral("Sessão: ") + guardada.texto(0) << QStringLiteral("Chave: ") + chave
                      << documento;
        relato.extra.insert(QStringLiteral("chave"), chave);
        relato.extra.insert(QStringLiteral("documento"), documento.join(QLatin1Char('\n')));
    }
    escreveRelato(c, relato);
    // The query itself succeeded whatever the stored answer says; an empty answer is no answer.
    return r->codigo() ? saida::kSucesso : saida::kSemResposta;
}
