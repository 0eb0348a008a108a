/*
 * Makes a device request through the run's access; without a device, it writes why and returns
 * nothing.
 */
#include "cli/chamada.h"

#include "cli/comandos.h"
#include "cli/falha.h"
#include "cli/relato.h"
#include "operations/direct_call.h"

std::optional<Resposta> chama(Contexto& c, const DeviceRequest& pedido) {
    if (!c.acesso.device) {
        *c.ambiente.erros << comoTexto(c.acesso.erro) << '\n';
        c.ambiente.erros->flush();
        // With JSON output, a report also records the access error and the missing-library
        // failure.
        if (c.json) {
            Relato relato{std::nullopt, {c.acesso.erro}, {}, {}, QString::fromLatin1(falha::kSemBiblioteca)};
            escreveRelato(c, relato);
        }
        return std::nullopt;
    }
    return callDirect(*c.acesso.device, pedido);
}
