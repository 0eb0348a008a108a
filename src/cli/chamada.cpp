#include "cli/chamada.h"

#include <QJsonValue>

#include "cli/comandos.h"
#include "cli/relato.h"
#include "operations/direct_call.h"

std::optional<Resposta> chama(Contexto& c, const DeviceRequest& pedido) {
    if (!c.acesso.device) {
        *c.ambiente.erros << comoTexto(c.acesso.erro) << '\n';
        c.ambiente.erros->flush();
        // A script reading the JSON learns why nothing was asked: no library, or no mode chosen.
        if (c.json) {
            Relato relato{Resposta(QString(), {}, c.acesso.falha), {c.acesso.erro}, {}, {}};
            relato.extra.insert(QStringLiteral("sessao"), QJsonValue());  // nothing was asked
            escreveRelato(c, relato);
        }
        return std::nullopt;
    }
    return callDirect(*c.acesso.device, pedido);
}
