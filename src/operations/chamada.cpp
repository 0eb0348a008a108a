#include "operations/chamada.h"

#include <memory>

#include "core/ansi_codec.h"
#include "core/process_random.h"
#include "device/call_journal.h"
#include "device/device_access.h"
#include "operations/acesso.h"

Resposta chama(const DeviceRequest& pedido, const Execucao& executa, QString* sorteado) {
    const QString numSessao = geranumsessao();
    if (sorteado) *sorteado = numSessao;
    const std::int32_t sessao = numSessao.toInt();
    // The request is copied: the call may run on another thread. The caller waits for it, but the
    // failure kind is shared so that a call outliving its caller writes to memory still held.
    const auto falha = std::make_shared<FalhaChamada>(FalhaChamada::Nenhuma);
    const QByteArray response = executa([pedido, sessao, falha](DeviceAccess& device) {
        return journaledCall(device, pedido.function, sessao, pedido.args, falha.get());
    });
    return Resposta(ansi::toUnicode(response), numSessao, *falha);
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
