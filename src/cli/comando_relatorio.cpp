#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSysInfo>

#include "cli/chamada.h"
#include "cli/codigos_saida.h"
#include "cli/comandos.h"
#include "cli/comandos_dispositivo.h"
#include "core/atomic_file.h"
#include "core/platform.h"
#include "core/profile_file.h"
#include "core/program_folders.h"
#include "device/call_journal.h"
#include "device/device_access.h"
#include "operations/relatorio.h"

namespace {

// A report that cannot be written (sysexits' EX_IOERR).
constexpr int kErroAoGravar = 74;

}  // namespace

int executaRelatorio(Contexto& c) {
    const auto codigo = c.codigo();
    if (!codigo) return saida::kUsoErrado;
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
    // report as such, and the report is still written.
    const relatorio::Relatorio r =
        relatorio::gera(a, *codigo, [&c](const DeviceRequest& pedido) { return chama(c, pedido); });

    // Saved owner-only: under its own name in the reports' folder, or in the file -o names.
    const QString escolhido = c.parser.value(QStringLiteral("saida"));
    QString erro;
    std::optional<QString> caminho;
    if (escolhido.isEmpty())
        caminho = relatorio::grava(r, relatorio::pastaPadrao(), a.agora, &erro);
    else if (atomic_file::write(escolhido, r.html.toUtf8(), atomic_file::Access::OwnerOnly, &erro))
        caminho = QFileInfo(escolhido).absoluteFilePath();
    if (!caminho) {
        *c.ambiente.erros << QStringLiteral("Erro ao gravar o relatório: ") << erro << '\n';
        c.ambiente.erros->flush();
        return kErroAoGravar;
    }
    if (c.json) {
        QJsonObject o;
        o.insert(QStringLiteral("arquivo"), *caminho);
        o.insert(QStringLiteral("estado"), verificacao::nome(r.veredito.estado));
        o.insert(QStringLiteral("numeroSerie"), r.numeroSerie);
        *c.ambiente.saida << QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact)) << '\n';
    } else {
        *c.ambiente.saida << QStringLiteral("Relatório gravado em ") << *caminho << '\n'
                          << verificacao::resumo(r.veredito) << '\n';
    }
    c.ambiente.saida->flush();
    return saida::kSucesso;
}
