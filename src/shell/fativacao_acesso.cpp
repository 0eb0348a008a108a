// The access mode: the settings file, the driver library and the checks before a device call.
#include <QDir>
#include <QFileInfo>

#include "core/profile_file.h"
#include "core/start_options.h"
#include "device/driver_library.h"
#include "device/integrador_exchange.h"
#include "operations/access_messages.h"
#include "operations/acesso.h"
#include "shell/call_sequence.h"
#include "shell/fativacao.h"
#include "shell/prompter.h"
#include "shell/radio_group.h"

void TFAtivacao::RadioAcessoClick() {
    if (m_calls->emCurso()) {
        // The mode cannot change under a running call: the selection goes back to what it was.
        const QSignalBlocker blocker(RadioAcesso);
        RadioAcesso->setItemIndex(m_modoSelecionado);
        return;
    }
    m_modoSelecionado = RadioAcesso->itemIndex();
    const QString versao = m_situacao.versaoDll;
    m_situacao = SituacaoAcesso{};
    m_situacao.versaoDll = versao;
    setWindowTitle(m_tituloJanela);

    const bool integrador = RadioAcesso->itemIndex() != 0;
    ProfileFile settings(m_arquivoIni);
    if (!settings.writeString(QStringLiteral("DEFAULT"), QStringLiteral("ACESSO"),
                              integrador ? QStringLiteral("INTEGRADOR") : QStringLiteral("DLL"))) {
        mostraAcesso();
        prompter().showError(
            QStringLiteral("Não foi possível gravar o arquivo de configuração \"%1\".").arg(m_arquivoIni));
        return;
    }
    if (integrador) {
        m_dllCarregada.clear();
        m_msgFalhaComunicacao = msgFalhaIntegrador();
    } else {
        m_dllCarregada = platform::driverLibraryFileName();
        m_msgFalhaComunicacao = msgFalhaDll(pastasDaDll());
    }

    if (m_dllCarregada.isEmpty()) {
        m_situacao.xmlIntegrador = {QStringLiteral(" (Acesso pelo Integrador)"), false, true};
        setWindowTitle(windowTitle() + QStringLiteral("  --  Acesso pelo Integrador  --  "));
        m_situacao.versaoDll.clear();
        mostraAcesso();
    } else if (!CarregaDLL(m_dllCarregada)) {
        m_dllCarregada.clear();
    }
}

bool TFAtivacao::CarregaDLL(const QString& name) {
    if (m_calls->emCurso()) return false;  // never load or unload under a running call
    m_situacao.dllMfe.visivel = m_situacao.dllIntegrador.visivel = false;
    m_situacao.erroDll.visivel = m_situacao.xmlIntegrador.visivel = false;

    const QString path = findInFolders(m_pastas.libraryFolders, name);
    if (!isNomeDeArquivoSimples(name) || !QFileInfo::exists(path)) {
        m_situacao.dllMfe = {
            QStringLiteral("DLL: \"") + name + QStringLiteral("\" ........ [ Não encontrada ]"), true, true};
        mostraAcesso();
        return false;
    }
    // A library without version data still loads; the label then shows no number.
    const auto version = m_options.versionReader(path);
    // The earlier load is freed before the library is mapped again, so the new load starts from the
    // library's own initial state; no call is running now (checked above), so none can be in it.
    const DriverLibrary::LoadOutcome outcome = m_driver->load(path);
    if (outcome == DriverLibrary::LoadOutcome::CallRunning) return false;
    const bool loaded = outcome == DriverLibrary::LoadOutcome::Loaded;
    m_dllCarregada = name;
    if (loaded) {
        m_situacao.versaoDll =
            QStringLiteral("Versão da DLL (64 bits): ") + (version ? version->FileVersion : QString());
        m_situacao.xmlIntegrador = {QStringLiteral(" (Acesso pela DLL: ") + name + QStringLiteral(")"), false,
                                    true};
        setWindowTitle(windowTitle() + QStringLiteral("  --  Acesso pela DLL: ") + name +
                       QStringLiteral("  --  "));
        mostraAcesso();
        return true;
    }
    ExibeMensagem(msgErroCargaDll(), windowTitle(), QStringLiteral("Ok"));
    m_situacao.erroDll = {QStringLiteral("--- Erro carga da DLL: ") + name + QStringLiteral(" ---"), true,
                          true};
    mostraAcesso();
    return false;
}

QStringList TFAtivacao::pastasDaDll() const {
    return ::pastasDaDll(m_pastas.libraryFolders);
}

void TFAtivacao::mostraAcesso() {
    emit m_events.acessoMudou();
}

bool TFAtivacao::CheckAcesso() {
    switch (RadioAcesso->itemIndex()) {
        case 1:
            return true;
        case 0:
            if (!m_dllCarregada.isEmpty()) return true;
            prompter().showMessage(msgFalhaDll(pastasDaDll()));
            return false;
        default:
            prompter().showMessage(msgModoNaoSelecionado());
            return false;
    }
}

QString TFAtivacao::pastaIntegrador() const {
    return integradorRootFolder(ProfileFile(m_arquivoIni));
}

std::shared_ptr<DeviceAccess> TFAtivacao::currentDevice() {
    if (m_options.device) return m_options.device;
    if (!m_dllCarregada.isEmpty()) return m_driver;
    // The root folder may change in the settings file between two calls.
    return m_options.devices.integrador(pastaIntegrador());
}
