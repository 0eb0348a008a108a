#include "cli/chamada_com_prazo.h"

#include <QDeadlineTimer>
#include <QMutex>
#include <QThread>
#include <QWaitCondition>

#include "core/ansi_codec.h"
#include "core/process_random.h"
#include "device/call_journal.h"
#include "device/integrador_exchange.h"

namespace {

// What the call's thread hands over; shared, since the thread may outlive the wait.
struct Entrega {
    QMutex mutex;
    QWaitCondition pronta;
    std::optional<Resposta> resposta;
};

// The exchange's share of the bound: the rest is for withdrawing its request and writing the verdict.
std::chrono::milliseconds esperaDoIntegrador(std::chrono::milliseconds prazo) {
    const auto folga = std::min(std::chrono::milliseconds(500), prazo / 4);
    return std::max(std::chrono::milliseconds(1), prazo - folga);
}

}  // namespace

// How long past the bound an exchange that gives up by itself is still waited for: its wait ends
// before the bound, and only a machine too busy to run its timer makes it late. Its own entry in
// the journal (the request withdrawn, nothing answered) is then the one written.
constexpr std::chrono::milliseconds kToleranciaDoIntegrador{2000};

std::optional<Resposta> chamaComPrazo(const std::shared_ptr<DeviceAccess>& device,
                                      const DeviceRequest& pedido, std::chrono::milliseconds prazo) {
    std::chrono::milliseconds espera = prazo;
    if (auto* integrador = dynamic_cast<IntegradorExchange*>(device.get())) {
        integrador->setWaitOverride(esperaDoIntegrador(prazo));
        espera += kToleranciaDoIntegrador;
    }
    const QString numSessao = geranumsessao();
    auto entrega = std::make_shared<Entrega>();
    QThread* thread = QThread::create([device, pedido, numSessao, entrega] {
        FalhaChamada falha = FalhaChamada::Nenhuma;
        const QByteArray texto =
            journaledCall(*device, pedido.function, numSessao.toInt(), pedido.args, &falha);
        const QMutexLocker lock(&entrega->mutex);
        entrega->resposta = Resposta(ansi::toUnicode(texto), numSessao, falha);
        entrega->pronta.wakeAll();
    });
    thread->start();
    const QDeadlineTimer fim(espera);
    {
        QMutexLocker lock(&entrega->mutex);
        while (!entrega->resposta && !fim.hasExpired()) entrega->pronta.wait(&entrega->mutex, fim);
        if (entrega->resposta) {
            const Resposta r = *entrega->resposta;
            lock.unlock();
            thread->wait();
            delete thread;
            return r;
        }
    }
    // Left running: its object is never deleted, which would end the program while it runs.
    journalUnanswered(device->accessMode(), pedido.function, numSessao.toInt(), espera,
                      QStringLiteral("sem resposta em %1 ms").arg(espera.count()));
    return std::nullopt;
}
