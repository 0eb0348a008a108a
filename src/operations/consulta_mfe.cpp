#include "operations/consulta_mfe.h"

#include "core/tabela_resultados.h"

namespace consulta_mfe {

namespace {

// The query names no outcome of its own: only its busy code ("08098") has its message.
const TabelaResultados kResultados{"08", {}};

}  // namespace

std::optional<Recusa<Campo>> valida(const Entrada&) {
    return std::nullopt;
}

DeviceRequest pedido(const Entrada&) {
    return mfe::consultarSAT();
}

Desfecho le(const Resposta& resposta, const QString& msgFalhaComunicacao) {
    Desfecho r;
    if (!resposta.codigo()) {
        // No result code: the text is the exchange's or the library's own message.
        r.mensagens << resposta.retorno();
        return r;
    }
    r.emOperacao = resposta.codigoIgual("08000");
    if (const auto falha = kResultados.mensagem(resposta, msgFalhaComunicacao)) r.mensagens << *falha;
    return r;
}

}  // namespace consulta_mfe
