// The access mode: the settings file, the driver library and the checks before a device call.
#include <QDir>
#include <QLabel>

#include "device/integrador_exchange.h"
#include "operations/pagina_kodra.h"
#include "shell/access_messages.h"
#include "core/profile_file.h"
#include "shell/fativacao.h"
#include "shell/prompter.h"
#include "shell/radio_group.h"

void TFAtivacao::RadioAcessoClick() {
    PaginaKodra& page = *TabKodra;
    for (QLabel* label : {page.LblDllMfe, page.LblDllIntegrador, page.LblErroDll, page.LblXmlIntegrador}) {
        label->clear();
        label->hide();
    }
    setWindowTitle(m_state.TituloJanela);

    const bool integrador = RadioAcesso->itemIndex() != 0;
    ProfileFile settings(m_state.ArquivoIni);
    if (!settings.writeString(QStringLiteral("DEFAULT"), QStringLiteral("ACESSO"),
                              integrador ? QStringLiteral("INTEGRADOR") : QStringLiteral("DLL"))) {
        prompter().showError(QStringLiteral("Não foi possível gravar o arquivo de configuração \"%1\".")
                                 .arg(m_state.ArquivoIni));
        return;
    }
    if (integrador) {
        m_state.DllCarregada.clear();
        m_state.MsgFalhaComunicacao = msgFalhaIntegrador();
    } else {
        m_state.DllCarregada = platform::driverLibraryFileName();
        m_state.MsgFalhaComunicacao = msgFalhaDll();
    }

    if (m_state.DllCarregada.isEmpty()) {
        page.LblXmlIntegrador->setText(QStringLiteral(" (Acesso pelo Integrador)"));
        page.LblXmlIntegrador->show();
        setWindowTitle(windowTitle() + QStringLiteral("  --  Acesso pelo Integrador  --  "));
        page.lblVersaoDLL->clear();
    } else if (!CarregaDLL(m_state.DllCarregada)) {
        m_state.DllCarregada.clear();
    }
}

bool TFAtivacao::CarregaDLL(const QString& name) {
    PaginaKodra& page = *TabKodra;
    for (QLabel* label : {page.LblDllMfe, page.LblDllIntegrador, page.LblErroDll, page.LblXmlIntegrador})
        label->hide();

    const QString path = QDir(programFolder()).filePath(name);
    if (!QFileInfo::exists(path)) {
        page.LblDllMfe->setStyleSheet(QStringLiteral("color: red;"));
        page.LblDllMfe->setText(QStringLiteral("DLL: \"") + name +
                                QStringLiteral("\" ........ [ Não encontrada ]"));
        page.LblDllMfe->show();
        return false;
    }
    // A library without version data still loads; the label then shows no number.
    const auto version = m_options.versionReader(path);
    const bool loaded = m_driver.load(path) == DriverLibrary::LoadOutcome::Loaded;
    m_state.DllCarregada = name;
    if (loaded) {
        page.lblVersaoDLL->setText(QStringLiteral("Versão da DLL (64 bits): ") +
                                   (version ? version->FileVersion : QString()));
        page.LblXmlIntegrador->setText(QStringLiteral(" (Acesso pela DLL: ") + name + QStringLiteral(")"));
        page.LblXmlIntegrador->show();
        setWindowTitle(windowTitle() + QStringLiteral("  --  Acesso pela DLL: ") + name +
                       QStringLiteral("  --  "));
        return true;
    }
    ExibeMensagem(
        QStringLiteral(
            "Atenção!!! Erro na carga da DLL.\n\rVerifique se DLL e o driver instalado são compatíveis."),
        windowTitle(), QStringLiteral("Ok"));
    page.LblErroDll->setText(QStringLiteral("--- Erro carga da DLL: ") + name + QStringLiteral(" ---"));
    page.LblErroDll->show();
    return false;
}

bool TFAtivacao::CheckAcesso() {
    switch (RadioAcesso->itemIndex()) {
        case 1:
            return true;
        case 0:
            if (!m_state.DllCarregada.isEmpty()) return true;
            prompter().showMessage(msgFalhaDll());
            return false;
        default:
            prompter().showMessage(msgModoNaoSelecionado());
            return false;
    }
}

DeviceAccess& TFAtivacao::currentDevice() {
    if (!m_state.DllCarregada.isEmpty()) return m_driver;
    // The root folder may change in the settings file between two calls.
    const QString root = integradorRootFolder(ProfileFile(m_state.ArquivoIni));
    m_integrador = std::make_unique<IntegradorExchange>(root);
    return *m_integrador;
}
