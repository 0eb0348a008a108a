/*
 * Validates and interprets the device's network configurations. check walks a parsed config
 * element field by field and returns the first problem as a message, or an empty string when it
 * accepts the configuration. currentLan picks, from a DeviceState's stored configurations, what
 * the status reports about the wired interface. escaped, withoutSecrets and factoryConfig work on
 * the raw XML text instead, for status output, for display and for the default.
 */
#include "network.h"

#include "text_utils.h"

namespace mfe_emu::network {

namespace {

// split must give exactly four parts of one to three digits, each at most 255. The length and
// digit tests run first, so std::stoi never sees a non-number. Leading zeros pass ("010"), and
// "1..3.4" fails on the empty part.
bool isIpv4(const std::string& s) {
    const auto parts = text::split(s, '.');
    if (parts.size() != 4) return false;
    for (const std::string& p : parts) {
        if (p.empty() || p.size() > 3 || !text::allDigits(p) || std::stoi(p) > 255) return false;
    }
    return true;
}

}  // namespace

// Checks run in a fixed order and only the first failure is returned; every value is trimmed
// before it is compared.
std::string check(const xml::Node& config, bool mfe) {
    if (config.name != "config") return "elemento raiz deve ser config";
    auto value = [&](const char* name) { return text::trim(config.childText(name)); };
    const std::string tipoInter = value("tipoInter");
    // gprs also waives the proxy element and requires APN further down.
    const bool gprs = tipoInter == "GPR1" || tipoInter == "GPRS";
    if (tipoInter != "ETHE" && tipoInter != "WIFI" && !(mfe && gprs))
        return "tipoInter invalido (" + tipoInter + ")";
    if (tipoInter == "WIFI") {
        if (value("SSID").empty()) return "SSID ausente";
        const std::string seg = value("seg");
        if (seg != "NONE" && seg != "WEP" && seg != "WPA-PERSONAL" && seg != "WPA-ENTERPRISE" &&
            seg != "WPA2" && seg != "WPA")
            return "seg invalido (" + seg + ")";
        if (seg != "NONE" && value("codigo").empty()) return "codigo da rede WIFI ausente";
    }
    const std::string tipoLan = value("tipoLan");
    if (tipoLan == "IPFIX") {
        for (const char* field : {"lanIP", "lanMask", "lanGW", "lanDNS1"})
            if (!isIpv4(value(field))) return std::string(field) + " invalido (" + value(field) + ")";
        if (!value("lanDNS2").empty() && !isIpv4(value("lanDNS2")))
            return "lanDNS2 invalido (" + value("lanDNS2") + ")";
    } else if (tipoLan == "PPPoE" || tipoLan == "PPPOE") {
        if (value("usuario").empty()) return "usuario PPPoE ausente";
    } else if (tipoLan != "DHCP") {
        // DHCP needs nothing more; an empty or missing tipoLan is rejected here too.
        return "tipoLan invalido (" + tipoLan + ")";
    }
    // Presence is tested, not value: an empty proxy fails the 0/1/2 test, while a missing one
    // passes only for GPRS.
    if (config.child("proxy")) {
        const std::string proxy = value("proxy");
        if (proxy != "0" && proxy != "1" && proxy != "2") return "proxy invalido (" + proxy + ")";
        if (proxy == "1") {
            if (!isIpv4(value("proxy_ip"))) return "proxy_ip invalido (" + value("proxy_ip") + ")";
            const std::string port = value("proxy_porta");
            // At most five digits reach std::stoi, so it cannot overflow; "08080" passes as 8080,
            // while "0" and "65536" fail.
            if (port.empty() || port.size() > 5 || !text::allDigits(port) || std::stoi(port) < 1 ||
                std::stoi(port) > 65535)
                return "proxy_porta invalida (" + port + ")";
        }
    } else if (!gprs) {
        return "proxy ausente";
    }
    if (config.child("prioridade")) {
        const std::string p = value("prioridade");
        if (p != "0" && p != "1") return "prioridade invalida (" + p + ")";
    }
    if (gprs && value("APN").empty()) return "APN ausente";
    return {};
}

Lan currentLan(const DeviceState& state) {
    Lan lan{"DHCP", "192.168.0.150", "255.255.255.0", "192.168.0.1", "192.168.0.1", "8.8.8.8", "ETHE"};
    // Only the first usable slot counts; empty slots, unparseable text and GPRS or other
    // interfaces are skipped. DHCP or an unrecognised tipoLan keeps the default addresses with the
    // stored interface type.
    for (const std::string& stored : state.network) {
        if (stored.empty()) continue;
        const auto parsed = xml::parse(stored);
        if (!parsed.root) continue;
        const xml::Node& c = *parsed.root;
        const std::string inter = text::trim(c.childText("tipoInter"));
        if (inter != "ETHE" && inter != "WIFI") continue;
        lan.interfaceType = inter;
        const std::string type = text::trim(c.childText("tipoLan"));
        if (type == "IPFIX") {
            lan = {"IPFIX",
                   text::trim(c.childText("lanIP")),
                   text::trim(c.childText("lanMask")),
                   text::trim(c.childText("lanGW")),
                   text::trim(c.childText("lanDNS1")),
                   text::trim(c.childText("lanDNS2")),
                   inter};
        } else if (type == "PPPoE" || type == "PPPOE") {
            lan = {"PPPOE", "10.64.0.23", "255.255.255.255", "10.64.0.1", "10.64.0.1", "8.8.4.4", inter};
        }
        break;
    }
    return lan;
}

std::string escaped(const std::string& configXml) {
    std::string out;
    for (const char c : configXml) {
        if (c == '\r' || c == '\n') continue;
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out;
}

std::string withoutSecrets(const std::string& configXml) {
    std::string out = configXml;
    for (const std::string name : {"senha", "proxy_senha", "codigo"}) {
        const std::string open = "<" + name + ">";
        const std::string close = "</" + name + ">";
        std::size_t at = 0;
        while ((at = out.find(open, at)) != std::string::npos) {
            const std::size_t start = at + open.size();
            const std::size_t end = out.find(close, start);
            if (end == std::string::npos) break;
            // <senha>abc</senha> becomes <senha>***</senha>; an empty element stays empty, and an
            // unclosed one ends the search for that name.
            if (end > start) out.replace(start, end - start, "***");
            // The search resumes after the opening tag; the inserted *** holds no '<', so it
            // cannot match again.
            at = start;
        }
    }
    return out;
}

// check accepts this combination whether or not mfe is set.
std::string factoryConfig() {
    return "<?xml version=\"1.0\" "
           "encoding=\"utf-8\"?><config><tipoInter>ETHE</tipoInter><tipoLan>DHCP</tipoLan>"
           "<proxy>0</proxy></config>";
}

}  // namespace mfe_emu::network
