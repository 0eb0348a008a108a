/*
 * Checks the single-interface page's input, sets the interface code to store, names the one file
 * to write, and builds the request from that file's text once read back.
 */
#include "operations/configuracao_rede.h"

#include "core/conf_rede_xml.h"

namespace configuracao_rede {

std::optional<Recusa<Campo>> valida(const Entrada& e) {
    if (auto recusa = envio_rede::validaCodigo(e.codigo)) return recusa;
    return envio_rede::validaValores(envio_rede::valoresDaEthernet(e.valores));
}

EthernetDaPagina gravacao(const Entrada& e) {
    EthernetDaPagina v = e.valores;
    // Any other item, such as -1 for typed text, leaves tipoInter as the page gave it.
    if (e.itemInterface == 0) v.tipoInter = QStringLiteral("ETHE");
    if (e.itemInterface == 1) v.tipoInter = QStringLiteral("WIFI");
    return v;
}

QList<envio_rede::Arquivo> arquivos(const ConfRede& registro) {
    return {{QStringLiteral("ConfRede.xml"), xmlConfRede(registro)}};
}

DeviceRequest pedido(const Entrada& e) {
    // A file that was not read back sends an empty text.
    return mfe::configurarInterfaceDeRede(e.codigo, e.textos.value(0).value_or(QByteArray()));
}

}  // namespace configuracao_rede
