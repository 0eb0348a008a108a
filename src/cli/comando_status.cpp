#include <QJsonObject>

#include "cli/codigos_saida.h"
#include "cli/comandos.h"
#include "cli/comandos_dispositivo.h"
#include "cli/relato.h"
#include "core/status_listing.h"
#include "operations/consulta_status.h"

int executaStatus(Contexto& c) {
    const bool mfe = c.parser.isSet(QStringLiteral("mfe"));
    const auto codigo = c.codigo();
    if (!codigo) return saida::kUsoErrado;
    const consulta_status::Entrada entrada{*codigo};
    const auto r =
        c.chamada(mfe ? consulta_status::mfe::pedido(entrada) : consulta_status::sat::pedido(entrada));
    if (!r) return saida::kSemResposta;
    const consulta_status::Desfecho lido = mfe ? consulta_status::mfe::le(*r, c.acesso->msgFalhaComunicacao())
                                               : consulta_status::sat::le(*r, c.acesso->msgFalhaComunicacao());
    Relato relato{*r, lido.mensagens, {}, {}};
    if (lido.itens) {
        relato.linhas = lido.linhas.value_or(QStringList{});
        // The page's labels and what it shows for each; a field past the last label has none.
        QJsonObject status;
        for (const ItemStatus& item : *lido.itens)
            if (!item.rotulo.isEmpty()) status.insert(item.rotulo, valorCompleto(item));
        relato.extra.insert(QStringLiteral("status"), status);
    }
    escreveRelato(c, relato);
    return saida::paraResposta(*r);
}
