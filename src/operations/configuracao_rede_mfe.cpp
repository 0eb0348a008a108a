/*
 * Checks the two-interface page's input, stores the Ethernet values, names the two files to write
 * and builds the request from both texts read back. The Ethernet file is built from the stored
 * record, so gravacao's values must be stored before arquivos runs. The modem file is built only
 * from a complete, trimmed modem.
 */
#include "operations/configuracao_rede_mfe.h"

namespace configuracao_rede_mfe {

std::optional<Recusa<Campo>> valida(const Entrada& e) {
    if (auto recusa = envio_rede::validaCodigo(e.codigo)) return recusa;
    const ModemGprs& m = e.modem;
    using V = envio_rede::ValorDoDocumento;
    // The modem's thirteen values are checked as typed, untrimmed, together with the Ethernet ones
    // in one call.
    return envio_rede::validaValores(envio_rede::valoresDaEthernet(e.ethernet) +
                                     QList<V>{{"lanIP", m.lanIP},
                                              {"lanMask", m.lanMask},
                                              {"lanGW", m.lanGW},
                                              {"lanDNS1", m.lanDNS1},
                                              {"lanDNS2", m.lanDNS2},
                                              {"proxy_ip", m.proxy_ip},
                                              {"proxy_porta", m.proxy_porta},
                                              {"proxy_user", m.proxy_user},
                                              {"proxy_senha", m.proxy_senha},
                                              {"usuario", m.usuario},
                                              {"senha", m.senha},
                                              {"phone", m.phone},
                                              {"APN", m.APN}});
}

EthernetDaPagina gravacao(const Entrada& e) {
    EthernetDaPagina v = e.ethernet;
    // Unlike the single-interface page, the interface code is always "ETHE", whatever was typed.
    v.tipoInter = QStringLiteral("ETHE");
    return v;
}

QList<envio_rede::Arquivo> arquivos(const Entrada& e, const ConfRede& registro) {
    const ModemGprs modem = e.modem.aparado();
    return {{QStringLiteral("ConfRedeMFE1.xml"), xmlConfRedeMFE1(registro, e.prioridade)},
            {QStringLiteral("ConfRedeMFE2.xml"),
             modem.completo() ? std::optional(xmlConfRedeMFE2(modem, e.prioridade)) : std::nullopt}};
}

DeviceRequest pedido(const Entrada& e) {
    return mfe::configurarInterfaceDeRedeMFE(
        e.codigo, dadosConfiguracaoMFE(e.textos.value(0).value_or(QByteArray()), e.textos.value(1)));
}

}  // namespace configuracao_rede_mfe
