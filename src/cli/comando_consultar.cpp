/*
 * Runs the consultar command: it makes one query that needs no activation code, reads the answer
 * into a Relato whose line and JSON field em_operacao say whether the device is in operation, and
 * takes the exit status from the response's code.
 */
#include "cli/codigos_saida.h"
#include "cli/comandos.h"
#include "cli/comandos_dispositivo.h"
#include "cli/relato.h"
#include "operations/consulta_mfe.h"

namespace {

int executa(Contexto& c) {
    const auto r = c.chamada(consulta_mfe::pedido({}));
    // Nothing came back from the call, so no report is written and only the no-answer status is
    // returned.
    if (!r) return saida::kSemResposta;
    const consulta_mfe::Desfecho lido = consulta_mfe::le(*r, c.acesso->msgFalhaComunicacao());
    Relato relato{*r, lido.mensagens, {}, {}};
    relato.linhas << (lido.emOperacao ? QStringLiteral("MFE em operação") : QStringLiteral("MFE inoperante"));
    relato.extra.insert(QStringLiteral("em_operacao"), lido.emOperacao);
    escreveRelato(c, relato);
    return saida::paraResposta(*r);
}

}  // namespace

const Comando& comandoConsultar() {
    static const Comando comando{QStringLiteral("consultar"),
                                 QStringLiteral("O MFE está em operação? (não pede o código)"),
                                 {},
                                 {},
                                 true,
                                 executa};
    return comando;
}
