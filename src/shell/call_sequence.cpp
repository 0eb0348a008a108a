#include "shell/call_sequence.h"

#include <QPlainTextEdit>

#include "core/ansi_codec.h"
#include "core/process_random.h"
#include "core/resposta.h"
#include "device/call_journal.h"
#include "device/device_access.h"
#include "shell/device_thread.h"
#include "shell/fativacao.h"
#include "shell/fmsefaz.h"
#include "shell/prompter.h"

namespace {

// The wait cursor and the window's waiting state, undone on every way out.
class EsperaDoMfe {
public:
    explicit EsperaDoMfe(TFAtivacao& window) : m_window(window) {
        m_window.CursorWait();
        m_window.setChamadaEmCurso(true);
    }
    ~EsperaDoMfe() { end(); }
    void end() {
        if (m_ended) return;
        m_ended = true;
        m_window.CursorDefault();
        m_window.setChamadaEmCurso(false);
    }

private:
    TFAtivacao& m_window;
    bool m_ended = false;
};

}  // namespace

struct CallSequence::Impl {
    DeviceThread thread;
};

CallSequence::CallSequence(TFAtivacao& window) : m_window(window), m_impl(std::make_unique<Impl>()) {}

CallSequence::~CallSequence() = default;

bool CallSequence::emCurso() const {
    return m_impl->thread.running();
}

bool CallSequence::run(const DeviceRequest& request, const CallOptions& options, const Leitura& leitura) {
    if (emCurso()) return false;
    if (options.checkAccess && !m_window.CheckAcesso()) return false;
    SharedState& state = m_window.state();
    {
        EsperaDoMfe espera(m_window);
        state.NumSessao = geranumsessao();
        // The device object stays alive until its call returns, whatever the window does meanwhile.
        std::shared_ptr<DeviceAccess> device = m_window.currentDevice();
        const std::int32_t sessao = state.NumSessao.toInt();
        const QByteArray response = m_impl->thread.run(
            [device, request, sessao] {
                return journaledCall(*device, request.function, sessao, request.args);
            },
            [this](int seconds) { m_window.showWaitSeconds(seconds); });
        state.Retorno = ansi::toUnicode(response);
    }
    emit m_window.events().numSessaoMudou(state.NumSessao);
    if (m_window.fechamentoPedido()) {
        // The user asked to close while the device worked: close now that it has answered.
        m_window.mostrastatus(state.Retorno);
        m_window.close();
        return true;
    }
    if (!options.statusAfterReading) m_window.mostrastatus(state.Retorno);
    const Resposta resposta(state.Retorno, state.NumSessao);
    try {
        if (leitura) leitura(resposta);
    } catch (const CampoAusente&) {
        // A reading that runs past a short response ends where it is.
    }
    if (options.sefaz) MostraMSefaz(resposta);
    if (options.statusAfterReading) m_window.mostrastatus(state.Retorno);
    return true;
}

void CallSequence::MostraMSefaz(const Resposta& resposta) {
    const auto text = mensagemSefaz(resposta.campos());
    if (!text) return;
    TFMSefaz& window = *m_window.FMSefaz;
    window.MemoSefaz->setPlainText(*text);
    m_window.prompter().execDialog(window);
}
