#include "operations/envio_venda.h"

#include "core/ansi_codec.h"
#include "core/resposta_documento.h"
#include "operations/recusa_cfe.h"

namespace envio_venda {

DeviceRequest pedido(const Entrada& e) {
    return mfe::enviarDadosVenda(e.codigo, e.venda);
}

ResultadoCFe le(const Resposta& r, const QString& msgFalhaComunicacao) {
    ResultadoCFe d;
    d.linhas = QStringList{separadorCFe(), ansi::reReadAsUtf8(r.retorno())};
    if (!r.codigo()) return d;
    const DocumentoNaResposta l = leituraVenda(r);
    if (recusada(d, r, l, "06000", msgFalhaComunicacao)) return d;
    d.mensagens << mensagemSucessoVenda(l);
    if (l.naoDecodificado) {
        d.naoDecodificado = true;
        return d;
    }
    if (!l.documento) return d;
    *d.linhas << separadorCFe() << QStringLiteral("Sessão: ") + l.sessao
              << QStringLiteral("Chave: ") + l.chave << separadorCFe() << ansi::reReadAsUtf8(l.base64)
              << documentoEntreSeparadores(*l.documento);
    d.cfe = *l.documento;
    d.habilitaNavegador = true;
    return d;
}

}  // namespace envio_venda
