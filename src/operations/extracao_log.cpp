/*
 * Implements the two log extractions over one request, plus saving the resulting listing to a
 * file. The shared le turns the refusal and busy codes into messages. On the success code it
 * decodes field 5 into lines, in the mode passed by the wrapper in inteiro or superlog. grava
 * turns each of gravaMemo's three results into a message.
 */
#include "operations/extracao_log.h"

#include "core/conteudo_resposta.h"
#include "core/log_listing.h"
#include "core/memo_file.h"
#include "core/tabela_resultados.h"
#include "operations/regras_codigo.h"

namespace extracao_log {

namespace {

const TabelaResultados kResultados{
    {"15001", "Código de Ativação inválido"},
    {"15099", "Erro desconhecido"},
};

Desfecho le(Modo modo, const Resposta& resposta, const QString& msgFalhaComunicacao) {
    Desfecho d;
    // A table message (invalid code, unknown error or busy) also sets esqueceCodigo, so the code
    // typed for this call is not offered again.
    if (const auto msg = kResultados.mensagem(resposta, msgFalhaComunicacao)) {
        d.mensagens << *msg;
        d.esqueceCodigo = true;
    } else if (resposta.codigoIgual("15000")) {
        // A success answer without field 5 gives neither lines nor a message.
        if (const auto campo = resposta.campo(5)) {
            if (const auto log = decodificaLog(*campo))
                d.linhas = modo == Modo::SuperLog ? linhasDoSuperLog(*log) : linhasDoLog(*log);
            else
                d.mensagens << msgConteudoNaoDecodificado();
        }
    }
    return d;
}

}  // namespace

std::optional<Recusa<Campo>> valida(const Entrada& e) {
    return recusaCodigoCurto(e.codigo, Campo::Codigo, false);
}

DeviceRequest pedido(const Entrada& e) {
    return mfe::extrairLogs(e.codigo);
}

namespace inteiro {
Desfecho le(const Resposta& resposta, const QString& msgFalhaComunicacao) {
    return extracao_log::le(Modo::LogInteiro, resposta, msgFalhaComunicacao);
}
}  // namespace inteiro

namespace superlog {
Desfecho le(const Resposta& resposta, const QString& msgFalhaComunicacao) {
    return extracao_log::le(Modo::SuperLog, resposta, msgFalhaComunicacao);
}
}  // namespace superlog

QString msgErroAoSalvar(const QString& path) {
    return QStringLiteral("Erro ao tentar salvar o arquivo: ") + path;
}

std::optional<Recusa<CampoGravacao>> validaGravacao(const QString& path) {
    // Only an empty name is refused; the path is neither trimmed nor checked on disk.
    if (!path.isEmpty()) return std::nullopt;
    return Recusa<CampoGravacao>{QStringLiteral("O nome do arquivo não foi especificado"),
                                 CampoGravacao::Escolha, false};
}

Desfecho grava(const QString& path, const QStringList& linhas) {
    Desfecho d;
    QString motivo;
    switch (gravaMemo(path, linhas, &motivo)) {
        case output_file::Result::Written:
            d.mensagens << QStringLiteral("Arquivo ") + path + QStringLiteral(" salvo com sucesso");
            break;
        case output_file::Result::Refused:
            // A folder or a special file under the name: said so, on the message's second line.
            d.mensagens << msgErroAoSalvar(path) + QStringLiteral("\n\r") + motivo;
            break;
        // Failed carries no reason, so only the path is reported.
        case output_file::Result::Failed:
            d.mensagens << msgErroAoSalvar(path);
            break;
    }
    return d;
}

}  // namespace extracao_log
