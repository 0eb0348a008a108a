#include "operations/chamada.h"

#include "core/ansi_codec.h"
#include "core/process_random.h"
#include "device/call_journal.h"
#include "device/device_access.h"
#include "operations/acesso.h"

Resposta chama(const DeviceRequest& pedido, const Execucao& executa) {
    const QString numSessao = geranumsessao();
    const std::int32_t sessao = numSessao.toInt();
    // The request is copied: the call may run on another thread.
    const QByteArray response = executa([pedido, sessao](DeviceAccess& device) {
        return journaledCall(device, pedido.function, sessao, pedido.args);
    });
    return Resposta(ansi::toUnicode(response), numSessao);
}

Resposta chama(DeviceAccess& device, const DeviceRequest& pedido) {
    return chama(pedido, [&device](const NoDispositivo& noDispositivo) { return noDispositivo(device); });
}

Chamada chamadaDireta(const Acesso& acesso, std::function<void(const QString& motivo)> semAcesso) {
    return [&acesso, semAcesso = std::move(semAcesso)](const DeviceRequest& pedido) -> std::optional<Resposta> {
        const std::shared_ptr<DeviceAccess> device = acesso.dispositivo();
        if (!device) {
            if (semAcesso) semAcesso(acesso.erro());
            return std::nullopt;
        }
        return chama(*device, pedido);
    };
}
