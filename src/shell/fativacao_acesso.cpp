// The access mode as the window shows it: the radio group, the status labels, the caption and the
// messages; the mode, the library and the Integrador folder themselves are the access object's.
#include "core/start_options.h"
#include "operations/access_messages.h"
#include "operations/acesso.h"
#include "shell/call_sequence.h"
#include "shell/fativacao.h"
#include "shell/prompter.h"
#include "shell/radio_group.h"

// Switches the access to the mode the radio group now shows. The situation is rebuilt from empty
// with only the library version kept. The caption goes back to its base so that the suffix added
// below, or by CarregaDLL, replaces any earlier one instead of piling up.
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
    // The labels are refreshed from the emptied situation before the error about the settings file
    // is shown.
    if (!m_acesso.escolhe(integrador ? ModoAcesso::Integrador : ModoAcesso::Dll)) {
        mostraAcesso();
        prompter().showError(QStringLiteral("Não foi possível gravar o arquivo de configuração \"%1\".")
                                 .arg(m_acesso.arquivoConfig()));
        return;
    }
    // No library loaded after the choice means the Integrador way. Otherwise CarregaDLL runs on
    // that library and sets its own labels and caption.
    if (m_acesso.dllCarregada().isEmpty()) {
        m_situacao.xmlIntegrador = {QStringLiteral(" (Acesso pelo Integrador)"), false, true};
        setWindowTitle(windowTitle() + QStringLiteral("  --  Acesso pelo Integrador  --  "));
        m_situacao.versaoDll.clear();
        mostraAcesso();
    } else {
        CarregaDLL(m_acesso.dllCarregada());
    }
}

bool TFAtivacao::CarregaDLL(const QString& name) {
    if (m_calls->emCurso()) return false;  // never load or unload under a running call
    // Every status line is hidden first, so that only the one set for this outcome below is shown.
    m_situacao.dllMfe.visivel = m_situacao.dllIntegrador.visivel = false;
    m_situacao.erroDll.visivel = m_situacao.xmlIntegrador.visivel = false;

    switch (m_acesso.carregaDll(name)) {
        case Acesso::Carga::NaoEncontrada:
            m_situacao.dllMfe = {
                QStringLiteral("DLL: \"") + name + QStringLiteral("\" ........ [ Não encontrada ]"), true, true};
            mostraAcesso();
            return false;
        case Acesso::Carga::ChamadaEmCurso:
            return false;
        case Acesso::Carga::Carregada:
            m_situacao.versaoDll = textoVersaoDll(m_acesso.versaoDll().value_or(QString()));
            m_situacao.xmlIntegrador = {QStringLiteral(" (Acesso pela DLL: ") + name + QStringLiteral(")"), false,
                                        true};
            setWindowTitle(windowTitle() + QStringLiteral("  --  Acesso pela DLL: ") + name +
                           QStringLiteral("  --  "));
            mostraAcesso();
            return true;
        // A failed load leaves the switch and reaches the load error below.
        case Acesso::Carga::Falhou:
            break;
    }
    ExibeMensagem(msgErroCargaDll(), windowTitle(), QStringLiteral("Ok"));
    m_situacao.erroDll = {QStringLiteral("--- Erro carga da DLL: ") + name + QStringLiteral(" ---"), true,
                          true};
    mostraAcesso();
    return false;
}

void TFAtivacao::mostraAcesso() {
    emit m_events.acessoMudou();
}

bool TFAtivacao::CheckAcesso() {
    // An empty optional means the call may go; a refusal is shown before false is returned.
    const std::optional<QString> recusa = m_acesso.recusa();
    if (recusa) prompter().showMessage(*recusa);
    return !recusa;
}

std::shared_ptr<DeviceAccess> TFAtivacao::currentDevice() {
    return m_acesso.dispositivo();
}
