#include "operations/consulta_sessao.h"

#include "core/resposta_documento.h"

namespace consulta_sessao {

DeviceRequest pedido(const QString& codigo, int numero) {
    return mfe::consultarNumeroSessao(codigo, numero);
}

Resultado le(const Resposta& resposta, const QString& msgFalhaComunicacao) {
    Resultado r;
    // Compared as numbers: not every device writes the session with its leading zeros.
    const auto sessao = resposta.inteiro(0);
    if (sessao && *sessao == resposta.numSessao().toInt()) {
        r.respostaPropria = true;
        if (resposta.has(2)) r.mensagens << resposta.texto(2);
        return r;
    }
    r.armazenada = resposta.retorno();
    if (!resposta.codigo()) return r;
    if (!resposta.codigoIgual("06000")) {
        if (resposta.codigoIgual("06098")) r.mensagens << msgFalhaComunicacao;
        return r;
    }
    const DocumentoNaResposta leitura = leituraVenda(resposta);
    if (!leitura.documento) return r;
    r.sessao = leitura.sessao;
    r.chave = leitura.chave;
    r.documento = leitura.documento;
    return r;
}

}  // namespace consulta_sessao
