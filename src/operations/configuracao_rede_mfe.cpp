#include "operations/configuracao_rede_mfe.h"

namespace configuracao_rede_mfe {

std::optional<Recusa<Campo>> valida(const Entrada& e) {
    return envio_rede::valida(e.codigo);
}

EthernetDaPagina gravacao(const Entrada& e) {
    EthernetDaPagina v = e.ethernet;
    v.tipoInter = QStringLiteral("ETHE");
    return v;
}

QList<envio_rede::Arquivo> arquivos(const Entrada& e, const ConfRede& registro) {
    const ModemGprs modem = e.modem.aparado();
    return {{QStringLiteral("ConfRedeMFE1.xml"), xmlConfRedeMFE1(registro, e.prioridade)},
            {QStringLiteral("ConfRedeMFE2.xml"),
             modem.completo() ? std::optional(xmlConfRedeMFE2(modem, e.prioridade)) : std::nullopt}};
}

DeviceRequest pedido(const Entrada& e, const envio_rede::Textos& textos) {
    return mfe::configurarInterfaceDeRedeMFE(
        e.codigo, dadosConfiguracaoMFE(textos.value(0).value_or(QByteArray()), textos.value(1)));
}

}  // namespace configuracao_rede_mfe
