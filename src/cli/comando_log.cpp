#include <QJsonArray>

#include "cli/chamada.h"
#include "cli/codigos_saida.h"
#include "cli/comandos.h"
#include "cli/comandos_dispositivo.h"
#include "cli/relato.h"
#include "core/mascara_segredos.h"
#include "core/memo_file.h"
#include "operations/extracao_log.h"

namespace {

// A file that cannot be written, after the device answered (sysexits' EX_IOERR).
constexpr int kErroAoGravar = 74;

}  // namespace

int executaLog(Contexto& c) {
    const auto modo = c.parser.isSet(QStringLiteral("superlog")) ? extracao_log::Modo::SuperLog
                                                                 : extracao_log::Modo::LogInteiro;
    const QString arquivo = c.parser.value(QStringLiteral("saida"));
    const auto codigo = c.codigo();
    if (!codigo) return saida::kUsoErrado;
    const auto r = chama(c, extracao_log::pedido(*codigo));
    if (!r) return saida::kSemResposta;
    const Desfecho lido = extracao_log::le(modo, *r, c.acesso.msgFalhaComunicacao);
    const QStringList linhas = mascara::linhas(lido.linhas.value_or(QStringList{}));  // also in the file
    Relato relato{*r, lido.mensagens, {}, {}};
    relato.extra.insert(QStringLiteral("linhas"), QJsonArray::fromStringList(linhas));
    int status = saida::paraResposta(*r);
    if (!arquivo.isEmpty() && lido.linhas) {
        // Saved as the log page saves its memo; the lines then go to the file only.
        if (gravaMemo(arquivo, linhas)) {
            *c.ambiente.erros << QStringLiteral("Arquivo ") << arquivo
                              << QStringLiteral(" salvo com sucesso\n");
        } else {
            *c.ambiente.erros << QStringLiteral("Erro ao tentar salvar o arquivo: ") << arquivo << '\n';
            status = kErroAoGravar;
        }
        c.ambiente.erros->flush();
    } else {
        relato.linhas = linhas;
    }
    escreveRelato(c, relato);
    return status;
}
