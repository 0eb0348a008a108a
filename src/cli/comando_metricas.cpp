#include <QElapsedTimer>
#include <QFileInfo>

#include "cli/codigos_saida.h"
#include "cli/comandos.h"
#include "cli/comandos_dispositivo.h"
#include "cli/relato.h"
#include "core/output_file.h"
#include "device/call_journal.h"
#include "operations/consulta_status.h"
#include "operations/metricas.h"

namespace {

const OpcaoTexto kSaida({QStringLiteral("o"), QStringLiteral("saida")},
                        QStringLiteral("Substitui ARQUIVO de uma vez (arquivo temporário na mesma pasta, depois "
                                       "renomeado; -: na saída padrão)."),
                        QStringLiteral("ARQUIVO"));

int executa(Contexto& c) {
    if (c.json) {
        const QString erro = QStringLiteral("metricas escreve o formato de texto do Prometheus; --json não vale para ele.");
        *c.ambiente.erros << erro << '\n';
        c.ambiente.erros->flush();
        escreveErroDeUsoJson(*c.ambiente.saida, c.comando.nome, erro);
        return saida::kUsoErrado;
    }
    const auto codigo = c.codigo();
    if (!codigo) return semCodigo(c);

    // A device that cannot be reached still gives its metrics (mfe_up 0): a collector must see it
    // down rather than keep the last file's values.
    metricas::Leitura leitura;
    // Without a device the reason is written and no call is made.
    QElapsedTimer relogio;
    relogio.start();
    leitura.status = c.chamada(consulta_status::mfe::pedido({*codigo}));
    if (leitura.status) leitura.duracaoSegundos = double(relogio.nsecsElapsed()) / 1e9;
    if (!journalPath().isEmpty()) leitura.diario = CallJournal(journalPath()).ultimas(CallJournal::kLimite);
    const QByteArray texto = metricas::exposicao(leitura).toUtf8();
    const int status = leitura.status ? saida::paraResposta(*leitura.status) : saida::kSemResposta;

    const QString arquivo = c.le(kSaida);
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

}  // namespace

const Comando& comandoMetricas() {
    static const Comando comando{
        QStringLiteral("metricas"),
        QStringLiteral("O estado do MFE no formato de texto do Prometheus (coletor textfile do node_exporter)."),
        {&kSaida},
        {},
        true,
        executa};
    return comando;
}
