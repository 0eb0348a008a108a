#include "operations/consulta_status.h"

#include "core/status_listing.h"
#include "core/tabela_resultados.h"

namespace consulta_status {

namespace {

// Both layouts answer with the same codes.
const TabelaResultados kResultados{
    {"10001", "Código de Ativação inválido"},
    {"10099", "Erro desconhecido"},
};

}  // namespace

DeviceRequest pedido(Leiaute leiaute, const QString& codigo) {
    return leiaute == Leiaute::SAT ? mfe::consultarStatusOperacional(codigo)
                                   : mfe::consultarStatusOperacionalMFE(codigo);
}

Desfecho le(Leiaute leiaute, const Resposta& resposta, const QString& msgFalhaComunicacao) {
    Desfecho d;
    if (leiaute == Leiaute::MFE) d.linhas = QStringList{QStringLiteral(" ")};
    if (const auto msg = kResultados.mensagem(resposta, msgFalhaComunicacao)) {
        d.mensagens << *msg;
        d.esqueceCodigo = true;
    } else if (resposta.codigoIgual("10000")) {
        d.linhas =
            leiaute == Leiaute::SAT ? listaStatusSAT(resposta.retorno()) : listaStatusMFE(resposta.retorno());
    }
    return d;
}

}  // namespace consulta_status
