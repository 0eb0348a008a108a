#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QSysInfo>

#include "cli/codigos_saida.h"
#include "cli/comandos.h"
#include "cli/comandos_dispositivo.h"
#include "cli/falha.h"
#include "cli/relato.h"
#include "core/atomic_file.h"
#include "core/output_file.h"
#include "core/platform.h"
#include "core/profile_file.h"
#include "core/program_folders.h"
#include "device/call_journal.h"
#include "device/device_access.h"
#include "operations/direct_call.h"
#include "operations/relatorio.h"

namespace {

const OpcaoTexto kSaida({QStringLiteral("o"), QStringLiteral("saida")},
                        QStringLiteral("Grava o relatório em ARQUIVO (padrão: a pasta de relatórios; -: na "
                                       "saída padrão)."),
                        QStringLiteral("ARQUIVO"));

int executa(Contexto& c) {
    const auto codigo = c.codigo();
    if (!codigo) return semCodigo(c);
    const WindowSettings janela = findWindowSettings(c.ambiente.pastaDoPrograma);
    const QString modo = c.acesso.device ? c.acesso.device->accessMode() : QString();

    relatorio::Ambiente a;
    a.versaoPrograma = buildVersion();
    a.modoAcesso = modo;
    if (modo == QLatin1String("DLL")) a.biblioteca = platform::driverLibraryFileName();
    if (modo == QLatin1String("INTEGRADOR"))
        a.pastaIntegrador = integradorRootFolder(ProfileFile(janela.settingsFile));
    a.sistema =
        QStringLiteral("%1 (%2)").arg(QSysInfo::prettyProductName(), QSysInfo::currentCpuArchitecture());
    a.pastaArquivos = QFileInfo(janela.settingsFile).path();
    a.diario = journalPath();
    a.msgFalhaComunicacao = c.acesso.msgFalhaComunicacao;
    a.agora = c.ambiente.agora();

    // The calls are made one after another on this thread; one the access cannot make goes into the
    // report as such, and the report is still written. The status in the MFE layout, which the
    // summary is made of, gives the run its status and its common keys; without it, the last answer.
    if (!c.acesso.device) {
        *c.ambiente.erros << comoTexto(c.acesso.erro) << '\n';
        c.ambiente.erros->flush();
    }
    std::optional<Resposta> doResumo;
    bool resumoLido = false;
    const relatorio::Relatorio r =
        relatorio::gera(a, *codigo, [&](const DeviceRequest& pedido) -> std::optional<Resposta> {
            if (!c.acesso.device) return std::nullopt;
            Resposta resposta = callDirect(*c.acesso.device, pedido);
            if (!resumoLido) doResumo = resposta;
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
        if (!doResumo) relato.mensagens << c.acesso.erro;
        relato.extra.insert(QStringLiteral("arquivo"), *caminho);
        relato.extra.insert(QStringLiteral("estado"), verificacao::nome(r.veredito.estado));
        relato.extra.insert(QStringLiteral("motivos"), QJsonArray::fromStringList(r.veredito.motivos));
        relato.extra.insert(QStringLiteral("numero_serie"),
                            r.numeroSerie.isEmpty() ? QJsonValue() : QJsonValue(r.numeroSerie));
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
