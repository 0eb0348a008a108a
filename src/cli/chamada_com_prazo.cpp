#include "cli/chamada_com_prazo.h"

#include <QDeadlineTimer>
#include <QMutex>
#include <QThread>
#include <QWaitCondition>

#include "device/call_journal.h"
#include "device/integrador_exchange.h"
#include "operations/chamada.h"

namespace {

// What the call's thread hands over; shared, since the thread may outlive the wait.
struct Entrega {
    QMutex mutex;
    QWaitCondition pronta;
    std::optional<QByteArray> texto;
};

// The wait ran out before the call came back.
struct ForaDoPrazo {};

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
    // The call takes the one road (session number, journal, decoding); only where it runs differs: on
    // a thread of its own, waited for at most `espera`.
    const Execucao numaThread = [device, espera](const NoDispositivo& noDispositivo) -> QByteArray {
        auto entrega = std::make_shared<Entrega>();
        QThread* thread = QThread::create([device, noDispositivo, entrega] {
            const QByteArray texto = noDispositivo(*device);
            const QMutexLocker lock(&entrega->mutex);
            entrega->texto = texto;
            entrega->pronta.wakeAll();
        });
        thread->start();
        const QDeadlineTimer fim(espera);
        QMutexLocker lock(&entrega->mutex);
        while (!entrega->texto && !fim.hasExpired()) entrega->pronta.wait(&entrega->mutex, fim);
        if (!entrega->texto) throw ForaDoPrazo{};  // left running: deleting it would end the program
        const QByteArray texto = *entrega->texto;
        lock.unlock();
        thread->wait();
        delete thread;
        return texto;
    };
    QString numSessao;
    try {
        return chama(pedido, numaThread, &numSessao);
    } catch (const ForaDoPrazo&) {
        journalUnanswered(device->accessMode(), pedido.function, numSessao.toInt(), espera,
                          QStringLiteral("sem resposta em %1 ms").arg(espera.count()));
        return std::nullopt;
    }
}
