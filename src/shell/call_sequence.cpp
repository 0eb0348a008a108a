#include "shell/call_sequence.h"

#include "core/resposta.h"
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
    const Resposta resposta = chama(request, [this](const NoDispositivo& noDispositivo) {
        EsperaDoMfe espera(m_window);
        // The device object stays alive until its call returns, whatever the window does meanwhile.
        std::shared_ptr<DeviceAccess> device = m_window.currentDevice();
        return m_impl->thread.run([device, noDispositivo] { return noDispositivo(*device); },
                                  [this](int seconds) { m_window.showWaitSeconds(seconds); });
    });
    const QString& retorno = resposta.retorno();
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

Chamada CallSequence::chamada(const CallOptions& options) {
    auto parada = std::make_shared<bool>(false);
    return [this, options, parada](const DeviceRequest& pedido) -> std::optional<Resposta> {
        std::optional<Resposta> resposta;
        if (*parada) return resposta;
        // Closing: the answer that came is not read (the window closes once it has answered).
        if (!run(pedido, options, [&resposta](const Resposta& r) { resposta = r; }) || !resposta)
            *parada = true;
        return resposta;
    };
}

void CallSequence::MostraMSefaz(const Resposta& resposta) {
    if (const auto text = mensagemSefaz(resposta.campos())) m_window.MostraMSefaz(*text);
}
