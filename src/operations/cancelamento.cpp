/*
 * Builds the cancellation of the last sale from that sale's CF-e bytes and reads the answer into
 * memo lines, messages and the kept document. No input is checked.
 */
#include "operations/cancelamento.h"

#include "core/documentos_venda.h"
#include "core/resposta_documento.h"
#include "operations/recusa_cfe.h"

namespace cancelamento {

std::optional<Recusa<Campo>> valida(const Entrada&) {
    return std::nullopt;
}

DeviceRequest pedido(const Entrada& e) {
    const Cancelamento c = cancelamentoDoCFe(e.cfe);
    return mfe::cancelarUltimaVenda(e.codigo, c.chave, c.dados);
}

DesfechoCFe le(const Resposta& r, const QString& msgFalhaComunicacao) {
    DesfechoCFe d;
    d.linhas = QStringList{separadorCFe(), r.retorno(), separadorCFe()};
    // Without a result code, only the raw text between separators is shown.
    if (!r.codigo()) return d;
    const DocumentoNaResposta l = leituraVenda(r);
    if (recusada(d, r, l, "07000", msgFalhaComunicacao)) return d;
    d.mensagens << l.mensagem;
    // On success the memo gets the document's Base64 text, then the decoded document between
    // separators.
    terminaComCFe(d, l, Navegador::Habilita, [&l](const QByteArray& documento, QStringList& linhas) {
        linhas << l.base64 << documentoEntreSeparadores(documento);
        return true;
    });
    return d;
}

}  // namespace cancelamento
