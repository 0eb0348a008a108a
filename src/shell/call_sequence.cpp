#include "shell/call_sequence.h"

#include <QLineEdit>
#include <QPlainTextEdit>

#include "operations/pagina_teste.h"
#include "shell/busy_wait.h"
#include "core/ansi_codec.h"
#include "core/process_random.h"
#include "shell/fativacao.h"
#include "shell/fmsefaz.h"
#include "shell/prompter.h"

bool CallSequence::run(MfeFunction function, const QList<MfeArg>& args, Options options) {
    if (options.checkAccess && !m_window.CheckAcesso()) return false;
    SharedState& state = m_window.state();
    m_window.CursorWait();
    state.NumSessao = geranumsessao();
    DeviceAccess& device = m_window.currentDevice();
    const std::int32_t sessao = state.NumSessao.toInt();
    const QByteArray response =
        runWhileBlockingInput([&] { return device.call(function, sessao, args); },
                              [this](int seconds) { m_window.showWaitSeconds(seconds); });
    state.Retorno = ansi::toUnicode(response);
    m_window.CursorDefault();
    m_window.TabTeste->Edit1->setText(state.NumSessao);
    if (options.showStatus) m_window.mostrastatus(state.Retorno);
    return true;
}

void CallSequence::MostraMSefaz(const CamposRetorno& campos) {
    const auto text = mensagemSefaz(campos);
    if (!text) return;
    TFMSefaz& window = *m_window.FMSefaz;
    window.MemoSefaz->setPlainText(*text);
    m_window.prompter().execDialog(window);
}

MfeArg textArg(const QString& text) {
    return ansi::fromUnicode(text);
}
