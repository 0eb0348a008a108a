#pragma once

#include <QString>
#include <optional>

#include "core/conf_rede_xml.h"

class ParametrosDataset;

// The network fields of the parameters dataset's current record (empty when the dataset is closed).
ConfRede confRedeDoRegistro(const ParametrosDataset& cds);

// What a network page stores into the record on a send: the Ethernet values as typed. A code left
// empty (nullopt) keeps the field's stored value, as when its combo has no item chosen.
struct EthernetDaPagina {
    std::optional<QString> tipoInter, tipoLan, proxy;
    QString lanIP, lanMask, lanGW, lanDNS1, lanDNS2;
    QString proxy_ip, proxy_porta, proxy_user, proxy_senha;
};

// Opens the dataset if needed, stores the values into its first record and posts it. False with
// the dataset's error text when the parameters file could not be written (the record keeps the
// values all the same).
bool gravaEthernet(ParametrosDataset& cds, const EthernetDaPagina& valores, QString* erro = nullptr);
