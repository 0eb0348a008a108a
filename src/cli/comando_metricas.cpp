#include <QElapsedTimer>
#include <QFileInfo>

#include "cli/codigos_saida.h"
#include "cli/comandos.h"
#include "cli/comandos_dispositivo.h"
#include "cli/relato.h"
#include "core/output_file.h"
#include "device/call_journal.h"
#include "operations/direct_call.h"
#include "operations/metricas.h"

int executaMetricas(Contexto& c) {
    if (c.json) {
        *c.ambiente.erros << QStringLiteral(
            "metricas escreve o formato de texto do Prometheus; --json não vale para ele.\n");
        c.ambiente.erros->flush();
        return saida::kUsoErrado;
    }
    const auto codigo = c.codigo();
    if (!codigo) return saida::kUsoErrado;

    // A device that cannot be reached still gives its metrics (mfe_up 0): a collector must see it
    // down rather than keep the last file's values.
    metricas::Leitura leitura;
    if (c.acesso.device) {
        QElapsedTimer relogio;
        relogio.start();
        leitura.status = callDirect(*c.acesso.device, metricas::pedido(*codigo));
        leitura.duracaoSegundos = double(relogio.nsecsElapsed()) / 1e9;
    } else {
        *c.ambiente.erros << comoTexto(c.acesso.erro) << '\n';
        c.ambiente.erros->flush();
    }
    if (!journalPath().isEmpty()) leitura.diario = CallJournal(journalPath()).ultimas(CallJournal::kLimite);
    const QByteArray texto = metricas::exposicao(leitura).toUtf8();
    const int status = leitura.status ? saida::paraResposta(*leitura.status) : saida::kSemResposta;

    const QString arquivo = c.parser.value(QStringLiteral("saida"));
    if (arquivo.isEmpty() || output_file::isStandardOutput(arquivo)) {
        escreveBytes(*c.ambiente.saida, texto);
        return status;
    }
    // Replaced in one step: the collector reads the folder at any moment and never sees half a file.
    QString motivo;
    if (output_file::replace(arquivo, texto, &motivo) != output_file::Result::Written) {
        *c.ambiente.erros << QStringLiteral("Erro ao gravar as métricas em %1: %2\n").arg(arquivo, motivo);
        c.ambiente.erros->flush();
        return saida::kErroAoGravar;
    }
    return status;
}
