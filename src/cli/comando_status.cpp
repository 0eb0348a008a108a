#include <QJsonObject>

#include "cli/codigos_saida.h"
#include "cli/comandos.h"
#include "cli/comandos_dispositivo.h"
#include "cli/relato.h"
#include "core/status_listing.h"
#include "operations/consulta_status.h"

int executaStatus(Contexto& c) {
    const auto leiaute =
        c.parser.isSet(QStringLiteral("mfe")) ? consulta_status::Leiaute::MFE : consulta_status::Leiaute::SAT;
    const auto codigo = c.codigo();
    if (!codigo) return saida::kUsoErrado;
    const auto r = c.chamada(consulta_status::pedido(leiaute, *codigo));
    if (!r) return saida::kSemResposta;
    const Desfecho lido = consulta_status::le(leiaute, *r, c.acesso->msgFalhaComunicacao());
    Relato relato{*r, lido.mensagens, {}, {}};
    if (r->codigoIgual("10000")) {
        relato.linhas = lido.linhas.value_or(QStringList{});
        // The page's labels and what it shows for each; a field past the last label has none.
        QJsonObject status;
        const QList<ItemStatus> itens = leiaute == consulta_status::Leiaute::SAT
                                            ? itensStatusSAT(r->retorno())
                                            : itensStatusMFE(r->retorno());
        for (const ItemStatus& item : itens)
            if (!item.rotulo.isEmpty()) status.insert(item.rotulo, valorCompleto(item));
        relato.extra.insert(QStringLiteral("status"), status);
    }
    escreveRelato(c, relato);
    return saida::paraResposta(*r);
}
