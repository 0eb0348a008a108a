#include "shell/call_sequence.h"

#include "core/ansi_codec.h"
#include "core/process_random.h"
#include "core/resposta.h"
#include "device/call_journal.h"
#include "device/device_access.h"
#include "shell/call_window.h"
#include "shell/device_thread.h"

namespace {

// The window's waiting state, undone on every way out.
class EsperaDoMfe {
public:
    explicit EsperaDoMfe(CallWindow& window) : m_window(window) { m_window.setWaiting(true); }
    ~EsperaDoMfe() { m_window.setWaiting(false); }
    EsperaDoMfe(const EsperaDoMfe&) = delete;
    EsperaDoMfe& operator=(const EsperaDoMfe&) = delete;

private:
    CallWindow& m_window;
};

}  // namespace

struct CallSequence::Impl {
    DeviceThread thread;
};

CallSequence::CallSequence(CallWindow& window) : m_window(window), m_impl(std::make_unique<Impl>()) {}

CallSequence::~CallSequence() = default;

bool CallSequence::emCurso() const {
    return m_impl->thread.running();
}

bool CallSequence::fechando() const {
    return m_window.closeRequested();
}

bool CallSequence::run(const DeviceRequest& request, const CallOptions& options, const Leitura& leitura) {
    if (emCurso() || fechando()) return false;
    if (options.checkAccess && !m_window.checkAccess()) return false;
    const QString numSessao = geranumsessao();
    QString retorno;
    {
        EsperaDoMfe espera(m_window);
        // The device object stays alive until its call returns, whatever the window does meanwhile.
        std::shared_ptr<DeviceAccess> device = m_window.currentDevice();
        const std::int32_t sessao = numSessao.toInt();
        const QByteArray response = m_impl->thread.run(
            [device, request, sessao] {
                return journaledCall(*device, request.function, sessao, request.args);
            },
            [this](int seconds) { m_window.showWaitSeconds(seconds); });
        retorno = ansi::toUnicode(response);
    }
    const Resposta resposta(retorno, numSessao);
    m_window.answered(resposta);
    if (m_window.closeRequested()) {
        // The user asked to close while the device worked: close now that it has answered.
        m_window.mostrastatus(retorno);
        m_window.closeNow();
        return true;
    }
    if (!options.statusAfterReading) m_window.mostrastatus(retorno);
    try {
        if (leitura) leitura(resposta);
    } catch (const CampoAusente&) {
        // A reading that runs past a short response ends where it is.
    }
    if (options.MostraMSefaz) MostraMSefaz(resposta);
    if (options.statusAfterReading) m_window.mostrastatus(retorno);
    return true;
}

void CallSequence::MostraMSefaz(const Resposta& resposta) {
    if (const auto text = mensagemSefaz(resposta.campos())) m_window.MostraMSefaz(*text);
}
