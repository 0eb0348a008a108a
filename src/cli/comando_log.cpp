#include <QJsonArray>

#include "cli/codigos_saida.h"
#include "cli/comandos.h"
#include "cli/comandos_dispositivo.h"
#include "cli/relato.h"
#include "core/mascara_segredos.h"
#include "core/memo_file.h"
#include "core/output_file.h"
#include "operations/extracao_log.h"

namespace {

const OpcaoMarcada kSuperlog({QStringLiteral("superlog")}, QStringLiteral("Só o último bloco SuperLog."));
const OpcaoTexto kSaida({QStringLiteral("o"), QStringLiteral("saida")},
                        QStringLiteral("Grava as linhas em ARQUIVO, como a página de log grava (-: na saída "
                                       "padrão)."),
                        QStringLiteral("ARQUIVO"));
const OpcaoMarcada kBruto({QStringLiteral("bruto")},
                          QStringLiteral("Em JSON, também os campos da resposta, com o log em Base64."));

int executa(Contexto& c) {
    const bool superlog = c.le(kSuperlog);
    const QString arquivo = c.le(kSaida);
    const auto codigo = c.codigo();
    if (!codigo) return semCodigo(c);
    const auto r = c.chamada(extracao_log::pedido({*codigo}));
    if (!r) return saida::kSemResposta;
    const Desfecho lido = superlog ? extracao_log::superlog::le(*r, c.acesso->msgFalhaComunicacao())
                                   : extracao_log::inteiro::le(*r, c.acesso->msgFalhaComunicacao());
    const QStringList linhas = mascara::linhas(lido.linhas.value_or(QStringList{}));  // also in the file
    Relato relato{*r, lido.mensagens, {}, {}};
    relato.extra.insert(QStringLiteral("linhas"), QJsonArray::fromStringList(linhas));
    // The raw text (the whole log in Base64) only when asked for: the decoded lines say it all.
    relato.comCampos = c.le(kBruto);
    int status = saida::paraResposta(*r);
    if (output_file::isStandardOutput(arquivo)) {
        // "-o -": standard output gets exactly the file's bytes (nothing without lines); what is
        // said about the call goes to the error output, so that the two never mix.
        if (lido.linhas) escreveBytes(*c.ambiente.saida, bytesDoMemo(linhas));
        escreveRelato(c, relato, *c.ambiente.erros);
        return status;
    }
    if (!arquivo.isEmpty() && lido.linhas) {
        // Saved as the log page saves its memo; the lines then go to the file only.
        QString motivo;
        const output_file::Result gravado = gravaMemo(arquivo, linhas, &motivo);
        if (gravado == output_file::Result::Written) {
            *c.ambiente.erros << QStringLiteral("Arquivo ") << arquivo
                              << QStringLiteral(" salvo com sucesso\n");
        } else {
            *c.ambiente.erros << extracao_log::msgErroAoSalvar(arquivo) << '\n';
            if (!motivo.isEmpty()) *c.ambiente.erros << motivo << '\n';
            status = saida::kErroAoGravar;
        }
        c.ambiente.erros->flush();
    } else {
        relato.linhas = linhas;
    }
    escreveRelato(c, relato);
    return status;
}

}  // namespace

const Comando& comandoLog() {
    static const Comando comando{QStringLiteral("log"),
                                 QStringLiteral("O log do MFE, inteiro ou só o último bloco SuperLog."),
                                 {&kSuperlog, &kSaida, &kBruto},
                                 {},
                                 true,
                                 executa};
    return comando;
}
