#include "operations/extracao_log.h"

#include "core/conteudo_resposta.h"
#include "core/log_listing.h"
#include "core/memo_file.h"
#include "core/tabela_resultados.h"

namespace extracao_log {

namespace {

const TabelaResultados kResultados{
    {"15001", "Código de Ativação inválido"},
    {"15099", "Erro desconhecido"},
};

}  // namespace

DeviceRequest pedido(const QString& codigo) {
    return mfe::extrairLogs(codigo);
}

Desfecho le(Modo modo, const Resposta& resposta, const QString& msgFalhaComunicacao) {
    Desfecho d;
    if (const auto msg = kResultados.mensagem(resposta, msgFalhaComunicacao)) {
        d.mensagens << *msg;
        d.esqueceCodigo = true;
    } else if (resposta.codigoIgual("15000")) {
        if (const auto campo = resposta.campo(5)) {
            if (const auto log = decodificaLog(*campo))
                d.linhas = modo == Modo::SuperLog ? linhasDoSuperLog(*log) : linhasDoLog(*log);
            else
                d.mensagens << msgConteudoNaoDecodificado();
        }
    }
    return d;
}

std::optional<Recusa<CampoGravacao>> validaGravacao(const QString& path) {
    if (!path.isEmpty()) return std::nullopt;
    return Recusa<CampoGravacao>{QStringLiteral("O nome do arquivo não foi especificado"),
                                 CampoGravacao::Escolha, false};
}

Desfecho grava(const QString& path, const QStringList& linhas) {
    Desfecho d;
    if (gravaMemo(path, linhas))
        d.mensagens << QStringLiteral("Arquivo ") + path + QStringLiteral(" salvo com sucesso");
    else
        d.mensagens << QStringLiteral("Erro ao tentar salvar o arquivo: ") + path;
    return d;
}

}  // namespace extracao_log
