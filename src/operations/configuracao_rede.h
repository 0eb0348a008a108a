#pragma once

#include "core/conf_rede_registro.h"
#include "device/device_request.h"
#include "operations/envio_rede.h"

// The network configuration of a single interface: the page's values are stored in the parameters
// record, the record is written as ConfRede.xml, and the file's text read back is sent with
// ConfigurarInterfaceDeRede. The values are stored and the file written even when the device cannot
// then be reached.
namespace configuracao_rede {

struct Entrada {
    QString codigo;         // as typed: it is measured trimmed and sent with its blanks
    int itemInterface = 0;  // the interface combo: 0 "ETHERNET", -1 no item (typed text)
    // The network and proxy values as the page gathers them (tipoInter is the combo's above).
    EthernetDaPagina valores;
    // The files' texts as read back once written (envio_rede::Textos), for the request.
    envio_rede::Textos textos;
};

using Campo = envio_rede::Campo;
// The code, then the values typed: a value the documents cannot carry is refused (Campo::Valor).
std::optional<Recusa<Campo>> valida(const Entrada& entrada);

// What a send stores in the parameters record first: the interface's code by its item ("ETHE" for
// 0, "WIFI" for 1; with no item the stored code is kept) and the page's values.
EthernetDaPagina gravacao(const Entrada& entrada);

// The file a send writes, from the record as the dataset holds it once stored.
QList<envio_rede::Arquivo> arquivos(const ConfRede& registro);

// The request over the file's text as read back (textos).
DeviceRequest pedido(const Entrada& entrada);

using envio_rede::le;

}  // namespace configuracao_rede
