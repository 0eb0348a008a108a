#include "operations/cancelamento.h"

#include "core/documentos_venda.h"
#include "core/resposta_documento.h"
#include "operations/recusa_cfe.h"

namespace cancelamento {

DeviceRequest pedido(const Entrada& e) {
    const Cancelamento c = cancelamentoDoCFe(e.cfe);
    return mfe::cancelarUltimaVenda(e.codigo, c.chave, c.dados);
}

ResultadoCFe le(const Resposta& r, const QString& msgFalhaComunicacao) {
    ResultadoCFe d;
    d.linhas = QStringList{separadorCFe(), r.retorno(), separadorCFe()};
    if (!r.codigo()) return d;
    const DocumentoNaResposta l = leituraVenda(r);
    if (recusada(d, r, l, "07000", msgFalhaComunicacao)) return d;
    d.mensagens << l.mensagem;
    if (l.naoDecodificado) {
        d.naoDecodificado = true;
        return d;
    }
    if (!l.documento) return d;
    *d.linhas << l.base64 << documentoEntreSeparadores(*l.documento);
    d.cfe = *l.documento;
    d.habilitaNavegador = true;
    return d;
}

}  // namespace cancelamento
