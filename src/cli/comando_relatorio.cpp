#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>

#include "cli/codigos_saida.h"
#include "cli/comandos.h"
#include "cli/comandos_dispositivo.h"
#include "cli/falha.h"
#include "cli/relato.h"
#include "core/atomic_file.h"
#include "core/output_file.h"
#include "operations/ambiente_relatorio.h"
#include "operations/relatorio.h"

namespace {

const OpcaoTexto kSaida({QStringLiteral("o"), QStringLiteral("saida")},
                        QStringLiteral("Grava o relatório em ARQUIVO (padrão: a pasta de relatórios; -: na "
                                       "saída padrão)."),
                        QStringLiteral("ARQUIVO"));

int executa(Contexto& c) {
    const auto codigo = c.codigo();
    if (!codigo) return semCodigo(c);
    // The network settings files live beside the window's settings file.
    const relatorio::Ambiente a =
        relatorio::ambiente(*c.acesso, QFileInfo(c.acesso->arquivoConfig()).path(), c.ambiente.agora());

    // The calls are made one after another on this thread; one the access cannot make goes into the
    // report as such, and the report is still written. The status in the MFE layout, which the
    // summary is made of, gives the run its status and its common keys; without it, the last answer.
    // Without a device, why is said once, not for each of the report's calls.
    const bool semDispositivo = !c.acesso->dispositivo();
    if (semDispositivo) {
        *c.ambiente.erros << comoTexto(c.acesso->erro()) << '\n';
        c.ambiente.erros->flush();
    }
    std::optional<Resposta> doResumo;
    bool resumoLido = false;
    const relatorio::Relatorio r =
        relatorio::gera(a, *codigo, [&](const DeviceRequest& pedido) -> std::optional<Resposta> {
            if (semDispositivo) return std::nullopt;
            std::optional<Resposta> resposta = c.chamada(pedido);
            if (!resumoLido && resposta) doResumo = resposta;
            resumoLido = resumoLido || pedido.function == MfeFunction::ConsultarStatusOperacionalMFE;
            return resposta;
        });

    // Saved owner-only: under a name of its own in the reports' folder, in the file -o names (a
    // regular file only), or, with "-o -", on standard output, the summary then going to the error
    // output.
    const QString escolhido = c.le(kSaida);
    const bool naSaida = output_file::isStandardOutput(escolhido);
    QString erro;
    std::optional<QString> caminho;
    if (naSaida) {
        escreveBytes(*c.ambiente.saida, r.html.toUtf8());
        caminho = escolhido;
    } else if (escolhido.isEmpty()) {
        caminho = relatorio::grava(r, relatorio::pastaPadrao(), a.agora, &erro);
    } else {
        QString motivo;
        if (output_file::write(escolhido, r.html.toUtf8(), atomic_file::Access::OwnerOnly, &motivo) ==
            output_file::Result::Written)
            caminho = QFileInfo(escolhido).absoluteFilePath();
        else
            erro = QStringLiteral("%1: %2").arg(escolhido, motivo);
    }
    if (!caminho) {
        *c.ambiente.erros << QStringLiteral("Erro ao gravar o relatório: ") << erro << '\n';
        c.ambiente.erros->flush();
        return saida::kErroAoGravar;
    }
    QTextStream& out = naSaida ? *c.ambiente.erros : *c.ambiente.saida;
    const int status = doResumo ? saida::paraResposta(*doResumo) : saida::kSemResposta;
    if (c.json) {
        Relato relato{doResumo, {}, {}, {}};
        relato.comCampos = false;  // one call of several: its fields are in the report
        if (!doResumo) relato.falha = QString::fromLatin1(falha::kSemBiblioteca);
        if (!doResumo) relato.mensagens << c.acesso->erro();
        relato.extra.insert(QStringLiteral("arquivo"), *caminho);
        // The report's facts: the summary, the device, the program, its calls and the last errors.
        for (auto it = r.json.begin(); it != r.json.end(); ++it) relato.extra.insert(it.key(), it.value());
        escreveRelato(c, relato, out);
    } else {
        if (!naSaida) out << QStringLiteral("Relatório gravado em ") << *caminho << '\n';
        out << verificacao::resumo(r.veredito) << '\n';
    }
    out.flush();
    return status;
}

}  // namespace

const Comando& comandoRelatorio() {
    static const Comando comando{
        QStringLiteral("relatorio"),
        QStringLiteral(
            "Relatório de diagnóstico em HTML: consulta, status nos dois leiautes, log e estado do "
            "programa, sem segredos."),
        {&kSaida},
        {},
        true,
        executa};
    return comando;
}
