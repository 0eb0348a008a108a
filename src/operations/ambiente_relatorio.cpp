/*
 * Gathers into one Ambiente value what the report says about the running program. It records the
 * build version and the access mode, then the library or integrator folder for that mode. It also
 * records the system, the folders, the journal path, the failure text and the given time.
 */
#include "operations/ambiente_relatorio.h"

#include <QSysInfo>

#include "core/platform.h"
#include "device/call_journal.h"
#include "operations/access_messages.h"
#include "operations/acesso.h"

namespace relatorio {

Ambiente ambiente(const Acesso& acesso, const QString& pastaArquivos, const QDateTime& agora) {
    Ambiente a;
    a.versaoPrograma = buildVersion();
    a.modoAcesso = acesso.modoDasChamadas();
    // Only the DLL mode fills the library fields. When the access loaded no library by name, the
    // platform's default driver file name is shown instead.
    if (a.modoAcesso == QLatin1String("DLL")) {
        a.biblioteca =
            acesso.dllCarregada().isEmpty() ? platform::driverLibraryFileName() : acesso.dllCarregada();
        // As the main page shows it.
        if (const auto versao = acesso.versaoDll()) a.versaoBiblioteca = *versao;  // the number alone, without the label's caption
    }
    if (a.modoAcesso == QLatin1String("INTEGRADOR")) a.pastaIntegrador = acesso.pastaIntegrador();
    a.sistema =
        QStringLiteral("%1 (%2)").arg(QSysInfo::prettyProductName(), QSysInfo::currentCpuArchitecture());
    a.pastaArquivos = pastaArquivos;
    a.diario = journalPath();
    a.msgFalhaComunicacao = acesso.msgFalhaComunicacao();
    a.agora = agora;
    return a;
}

}  // namespace relatorio
