/*
 * Checks the new activation code, builds the change request with every code passed through
 * trimCode, and reads the answer into a message and whether the code changed.
 */
#include "operations/troca_codigo.h"

#include "core/codigo_ativacao.h"
#include "operations/regras_codigo.h"

namespace troca_codigo {

std::optional<Recusa<Campo>> valida(const Entrada& e) {
    if (auto r = recusaCodigoCurto(e.novo, Campo::NovoCodigo, true, true)) return r;
    // Both are compared after trimCode, so the spacing that trimCode removes cannot make them
    // differ.
    if (trimCode(e.novo) != trimCode(e.confirmacao))
        return Recusa<Campo>{QStringLiteral("Erro na confirmação do novo Código de Ativação."),
                             Campo::NovoCodigo};
    return std::nullopt;
}

int opcao(bool emergencia) {
    return emergencia ? 2 : 1;
}

DeviceRequest pedido(const Entrada& e) {
    // The emergency flag picks the option number 1 or 2 sent to the device.
    return mfe::trocarCodigoDeAtivacao(trimCode(e.codigo), opcao(e.emergencia), trimCode(e.novo),
                                       trimCode(e.confirmacao));
}

Desfecho le(const Resposta& resposta, const QString&) {
    Desfecho r;
    // A response without its message (the status line shows it) counts as a failed change.
    if (const auto mensagem = codigoEMensagem(resposta)) {
        r.mensagens << *mensagem;
        // trocado is true only when a message was read and the code is 18000.
        r.trocado = resposta.codigoIgual("18000");
    }
    return r;
}

}  // namespace troca_codigo
