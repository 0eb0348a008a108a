#include "cli/codigos_saida.h"
#include "cli/comandos.h"
#include "cli/comandos_dispositivo.h"
#include "cli/relato.h"
#include "core/ansi_codec.h"
#include "operations/consulta_sessao.h"

namespace {

const Argumento kNumero{QStringLiteral("N"), 0, 999999,
                        QStringLiteral("O número da sessão deve ser um número de 0 a 999999.")};

int executa(Contexto& c) {
    const int numero = c.le(kNumero);
    const auto codigo = c.codigo();
    if (!codigo) return semCodigo(c);
    const auto r = c.chamada(consulta_sessao::pedido({QString::number(numero), *codigo}));
    if (!r) return saida::kSemResposta;
    const consulta_sessao::Desfecho lido = consulta_sessao::le(*r, c.acesso->msgFalhaComunicacao());
    if (!lido.respostaArmazenada) {
        // No stored answer: the query's own code and message say why.
        Relato relato{*r, {}, {}, {}};
        relato.extra.insert(QStringLiteral("numero"), numero);
        relato.extra.insert(QStringLiteral("armazenada"), QJsonValue());
        escreveRelato(c, relato);
        return saida::paraResposta(*r);
    }
    // The stored answer's texts came as UTF-8, as every device text.
    const QString armazenada = ansi::reReadAsUtf8(r->retorno());
    Relato relato{*r, lido.mensagens, {}, {}};
    relato.linhas << QStringLiteral("Resposta guardada da sessão %1:").arg(numero) << armazenada;
    relato.extra.insert(QStringLiteral("numero"), numero);
    relato.extra.insert(QStringLiteral("armazenada"), armazenada);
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

}  // namespace

const Comando& comandoSessao() {
    static const Comando comando{QStringLiteral("sessao"),
                                 QStringLiteral("A resposta guardada da sessão N e o CF-e que ela traz."),
                                 {},
                                 {&kNumero},
                                 true,
                                 executa};
    return comando;
}
