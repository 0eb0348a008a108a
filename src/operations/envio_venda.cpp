/*
 * Fits the sale of a CF-e file into the operation contract: it checks nothing, builds the sale
 * request, and reads the answer into memo lines, keeping the document on success.
 */
#include "operations/envio_venda.h"

#include "core/ansi_codec.h"
#include "core/resposta_documento.h"
#include "operations/recusa_cfe.h"

namespace envio_venda {

std::optional<Recusa<Campo>> valida(const Entrada&) {
    return std::nullopt;
}

DeviceRequest pedido(const Entrada& e) {
    return mfe::enviarDadosVenda(e.codigo, e.venda);
}

DesfechoCFe le(const Resposta& r, const QString& msgFalhaComunicacao) {
    DesfechoCFe d;
    // The raw response goes to the memo before any check, so even an answer without a code is
    // shown.
    d.linhas = QStringList{separadorCFe(), ansi::reReadAsUtf8(r.retorno())};
    if (!r.codigo()) return d;
    const DocumentoNaResposta l = leituraVenda(r);
    if (recusada(d, r, l, "06000", msgFalhaComunicacao)) return d;
    d.mensagens << mensagemSucessoVenda(l);
    terminaComCFe(d, l, Navegador::Habilita, [&l](const QByteArray& documento, QStringList& linhas) {
        linhas << separadorCFe() << QStringLiteral("Sessão: ") + l.sessao
               << QStringLiteral("Chave: ") + l.chave << separadorCFe() << ansi::reReadAsUtf8(l.base64)
               << documentoEntreSeparadores(documento);
        return true;
    });
    return d;
}

}  // namespace envio_venda
