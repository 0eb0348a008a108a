#include "operations/consulta_mfe.h"

namespace consulta_mfe {

DeviceRequest pedido() {
    return mfe::consultarSAT();
}

Resultado le(const Resposta& resposta, const QString& msgFalhaComunicacao) {
    Resultado r;
    if (!resposta.codigo()) {
        // No result code: the text is the exchange's or the library's own message.
        r.mensagens << resposta.retorno();
        return r;
    }
    r.emOperacao = resposta.codigoIgual("08000");
    if (resposta.codigoIgual("08098")) r.mensagens << msgFalhaComunicacao;
    return r;
}

}  // namespace consulta_mfe
