/*
 * Runs the status command: it makes a status query in the SAT layout, or in the MFE layout with
 * --mfe, and the reader for that same layout turns the answer into a Relato. The listing lines and
 * the status fields go into the report only when items were read, while the exit status comes from
 * the response's code either way.
 */
#include <QJsonArray>
#include <QJsonObject>

#include "cli/codigos_saida.h"
#include "cli/comandos.h"
#include "cli/comandos_dispositivo.h"
#include "cli/relato.h"
#include "cli/status_json.h"
#include "operations/consulta_status.h"

namespace {

const OpcaoMarcada kMfe({QStringLiteral("mfe")},
                        QStringLiteral("Leiaute MFE (ConsultarStatusOperacionalMFE)."));

int executa(Contexto& c) {
    const bool mfe = c.le(kMfe);
    const auto codigo = c.codigo();
    if (!codigo) return semCodigo(c);
    const consulta_status::Entrada entrada{*codigo};
    // The same flag picks both the request built here and the reader below, and the two must stay
    // in one layout, since each reader parses only its own layout's fields.
    const auto r =
        c.chamada(mfe ? consulta_status::mfe::pedido(entrada) : consulta_status::sat::pedido(entrada));
    if (!r) return saida::kSemResposta;
    const consulta_status::Desfecho lido = mfe ? consulta_status::mfe::le(*r, c.acesso->msgFalhaComunicacao())
                                               : consulta_status::sat::le(*r, c.acesso->msgFalhaComunicacao());
    Relato relato{*r, lido.mensagens, {}, {}};
    relato.extra.insert(QStringLiteral("leiaute"), mfe ? QStringLiteral("mfe") : QStringLiteral("sat"));
    if (lido.itens) {
        relato.linhas = lido.linhas.value_or(QStringList{});
        relato.extra.insert(QStringLiteral("status"), statusEmJson(*r, mfe));
        // The page's listing, for people.
        relato.extra.insert(QStringLiteral("listagem"), QJsonArray::fromStringList(relato.linhas));
    }
    escreveRelato(c, relato);
    return saida::paraResposta(*r);
}

}  // namespace

const Comando& comandoStatus() {
    static const Comando comando{QStringLiteral("status"),
                                 QStringLiteral("Status operacional, no leiaute SAT ou no leiaute MFE."),
                                 {&kMfe},
                                 {},
                                 true,
                                 executa};
    return comando;
}
