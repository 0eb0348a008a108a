#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSysInfo>

#include "cli/chamada.h"
#include "cli/codigos_saida.h"
#include "cli/comandos.h"
#include "cli/comandos_dispositivo.h"
#include "cli/relato.h"
#include "core/atomic_file.h"
#include "core/output_file.h"
#include "core/platform.h"
#include "core/profile_file.h"
#include "core/program_folders.h"
#include "device/call_journal.h"
#include "device/device_access.h"
#include "operations/relatorio.h"

int executaRelatorio(Contexto& c) {
    const auto codigo = c.codigo();
    if (!codigo) return saida::kUsoErrado;
    const WindowSettings janela = findWindowSettings(c.ambiente.pastaDoPrograma);
    const QString modo = c.acesso.device ? c.acesso.device->accessMode() : QString();

    relatorio::Ambiente a;
    a.versaoPrograma = buildVersion();
    a.modoAcesso = modo;
    if (modo == QLatin1String("DLL")) {
        a.biblioteca = platform::driverLibraryFileName();
        // The version the library's file carries, as the window's main page reads it.
        if (const auto versao = GetEXEVersionData(findInFolders(janela.libraryFolders, a.biblioteca)))
            a.versaoBiblioteca = versao->FileVersion;
    }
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

    // Saved owner-only: under a name of its own in the reports' folder, in the file -o names (a
    // regular file only), or, with "-o -", on standard output, the summary then going to the error
    // output.
    const QString escolhido = c.parser.value(QStringLiteral("saida"));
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
    if (c.json) {
        QJsonObject o = r.json;
        o.insert(QStringLiteral("arquivo"), *caminho);
        out << QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact)) << '\n';
    } else {
        if (!naSaida) out << QStringLiteral("Relatório gravado em ") << *caminho << '\n';
        out << verificacao::resumo(r.veredito) << '\n';
    }
    out.flush();
    return saida::kSucesso;
}
