#pragma once

#include "core/conf_rede_registro.h"
#include "core/conf_rede_xml.h"
#include "device/device_request.h"
#include "operations/envio_rede.h"

// The network configuration of the MFE's two interfaces. The Ethernet values are stored in the
// parameters record (shared with the single-interface configuration) and written from it as
// ConfRedeMFE1.xml; the 3G/GPRS modem is written as ConfRedeMFE2.xml only when its four values are
// given, and the file is removed otherwise. Both texts read back are sent with
// ConfigurarInterfaceDeRedeMFE, which uses first the interface the priority names.
namespace configuracao_rede_mfe {

struct Entrada {
    QString codigo;             // as typed: it is measured trimmed and sent with its blanks
    EthernetDaPagina ethernet;  // interface 1 as typed (tipoInter is always "ETHE")
    ModemGprs modem;            // interface 2 as typed: written without surrounding blanks
    Prioridade prioridade = Prioridade::EthernetPrimeiro;
    // The files' texts as read back once written (envio_rede::Textos), for the request.
    envio_rede::Textos textos;
};

using Campo = envio_rede::Campo;
// The code, then the values typed: a value the documents cannot carry is refused (Campo::Valor).
std::optional<Recusa<Campo>> valida(const Entrada& entrada);

// What a send stores in the parameters record first: "ETHE" and the Ethernet values.
EthernetDaPagina gravacao(const Entrada& entrada);

// The files a send writes: Ethernet from the record as the dataset holds it once stored, then the
// modem (or its removal).
QList<envio_rede::Arquivo> arquivos(const Entrada& entrada, const ConfRede& registro);

// The request over the texts read back (textos): Ethernet, "|", the modem's when there is one, "||".
DeviceRequest pedido(const Entrada& entrada);

using envio_rede::le;

}  // namespace configuracao_rede_mfe
