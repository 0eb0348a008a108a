/*
 * Serves both status queries with one reader: sat and mfe differ only in the request function and
 * the layout they hand to the shared le. Both check the code the same way.
 */
#include "operations/consulta_status.h"

#include "core/tabela_resultados.h"
#include "operations/regras_codigo.h"

namespace consulta_status {

namespace {

// Both layouts answer with the same codes.
const TabelaResultados kResultados{
    {"10001", "Código de Ativação inválido"},
    {"10099", "Erro desconhecido"},
};

Desfecho le(Leiaute leiaute, const Resposta& resposta, const QString& msgFalhaComunicacao) {
    Desfecho d;
    // The MFE layout starts with one blank line; a table message leaves it in place, and a "10000"
    // success replaces it with the listing.
    if (leiaute == Leiaute::MFE) d.linhas = QStringList{QStringLiteral(" ")};
    // Table hits come first: a listed code or a failure to communicate gives one message and marks
    // the code to be forgotten.
    if (const auto msg = kResultados.mensagem(resposta, msgFalhaComunicacao)) {
        d.mensagens << *msg;
        d.esqueceCodigo = true;
    } else if (resposta.codigoIgual("10000")) {
        d.itens =
            leiaute == Leiaute::SAT ? itensStatusSAT(resposta.retorno()) : itensStatusMFE(resposta.retorno());
        d.linhas = linhasStatus(*d.itens);
    }
    return d;
}

}  // namespace

std::optional<Recusa<Campo>> valida(const Entrada& e) {
    return recusaCodigoCurto(e.codigo, Campo::Codigo, false, true);
}

namespace sat {

DeviceRequest pedido(const Entrada& e) {
    return ::mfe::consultarStatusOperacional(e.codigo);
}

Desfecho le(const Resposta& resposta, const QString& msgFalhaComunicacao) {
    return consulta_status::le(Leiaute::SAT, resposta, msgFalhaComunicacao);
}

}  // namespace sat

namespace mfe {

DeviceRequest pedido(const Entrada& e) {
    return ::mfe::consultarStatusOperacionalMFE(e.codigo);
}

Desfecho le(const Resposta& resposta, const QString& msgFalhaComunicacao) {
    return consulta_status::le(Leiaute::MFE, resposta, msgFalhaComunicacao);
}

}  // namespace mfe

}  // namespace consulta_status
