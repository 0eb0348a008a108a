/*
 * Moves network values between the parameters dataset's current record and plain structs:
 * confRedeDoRegistro reads each field by name as a string, and gravaEthernet opens the dataset,
 * puts it in edit, stores the Ethernet values and posts.
 */
#include "core/conf_rede_registro.h"

#include "core/parametros_dataset.h"

ConfRede confRedeDoRegistro(const ParametrosDataset& cds) {
    auto f = [&cds](const char* nome) { return cds.fieldAsString(QLatin1String(nome)); };
    ConfRede r;
    r.tipoInter = f("tipoInter");
    r.SSID = f("SSID");
    r.seg = f("seg");
    r.codigo = f("codigo");
    r.tipoLan = f("tipoLan");
    r.lanIP = f("lanIP");
    r.lanMask = f("lanMask");
    r.lanGW = f("lanGW");
    r.lanDNS1 = f("lanDNS1");
    r.lanDNS2 = f("lanDNS2");
    r.usuario = f("usuario");
    r.senha = f("senha");
    r.proxy = f("proxy");
    r.proxy_ip = f("proxy_ip");
    r.proxy_porta = f("proxy_porta");
    r.proxy_user = f("proxy_user");
    r.proxy_senha = f("proxy_senha");
    return r;
}

bool gravaEthernet(ParametrosDataset& cds, const EthernetDaPagina& v, QString* erro) {
    // A failed open returns false before the record is put in edit or changed.
    if (!cds.open(erro)) return false;
    cds.edit();
    auto set = [&cds](const char* nome, const QString& valor) { cds.setField(QLatin1String(nome), valor); };
    // An empty optional leaves the stored code; the Wi-Fi and PPPoE fields are never written here
    // and keep their stored values.
    if (v.tipoInter) set("tipoInter", *v.tipoInter);
    if (v.tipoLan) set("tipoLan", *v.tipoLan);
    set("lanIP", v.lanIP);
    set("lanMask", v.lanMask);
    set("lanGW", v.lanGW);
    set("lanDNS1", v.lanDNS1);
    set("lanDNS2", v.lanDNS2);
    if (v.proxy) set("proxy", *v.proxy);
    set("proxy_ip", v.proxy_ip);
    set("proxy_porta", v.proxy_porta);
    set("proxy_user", v.proxy_user);
    set("proxy_senha", v.proxy_senha);
    // The result and error text are the post's own.
    return cds.post(erro);
}
