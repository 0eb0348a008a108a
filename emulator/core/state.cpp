#include "state.h"

#include <cstdlib>

namespace mfe_emu {

namespace {

std::string get(const std::map<std::string, std::string>& m, const char* key, std::string fallback = {}) {
    const auto it = m.find(key);
    return it == m.end() ? fallback : it->second;
}

std::int64_t getInt(const std::map<std::string, std::string>& m, const char* key, std::int64_t fallback = 0) {
    const auto it = m.find(key);
    return it == m.end() || it->second.empty() ? fallback : std::strtoll(it->second.c_str(), nullptr, 10);
}

}  // namespace

DeviceState DeviceState::fromMap(const std::map<std::string, std::string>& m) {
    DeviceState s;
    s.activated = getInt(m, "ativado") != 0;
    s.awaitingCertificate = getInt(m, "aguardando_certificado") != 0;
    s.activationCode = get(m, "codigo_ativacao");
    s.emergencyCode = get(m, "codigo_emergencia", kDefaultEmergencyCode);
    s.taxpayerCnpj = get(m, "cnpj_contribuinte");
    s.cUF = static_cast<int>(getInt(m, "cuf"));
    s.activationDate = get(m, "data_ativacao");
    s.associated = getInt(m, "associado") != 0;
    s.softwareHouseCnpj = get(m, "cnpj_software_house");
    s.signature = get(m, "assinatura_ac");
    s.blockState = static_cast<int>(getInt(m, "bloqueio"));
    s.serialNumber = get(m, "numero_serie", kDefaultSerialNumber);
    for (int i = 0; i < 4; ++i) s.network[i] = get(m, ("rede" + std::to_string(i + 1)).c_str());
    s.lastCfeNumber = static_cast<int>(getInt(m, "ultimo_ncfe"));
    s.firstKey = get(m, "primeira_chave");
    s.lastKey = get(m, "ultima_chave");
    s.lastCfeTime = get(m, "dh_ultimo_cfe");
    s.lastContact = get(m, "dh_ultima_comunicacao");
    s.lastSaleKey = get(m, "venda_chave");
    s.lastSaleXml = get(m, "venda_xml");
    s.lastSaleTotal = get(m, "venda_total");
    s.lastSaleEpoch = getInt(m, "venda_epoch");
    s.updates = getInt(m, "atualizacoes");
    Fault f = Fault::None;
    faultFromName(get(m, "falha", "nenhuma"), f);
    s.fault = f;
    s.delayMs = static_cast<int>(getInt(m, "atraso_ms"));
    return s;
}

std::map<std::string, std::string> DeviceState::toMap() const {
    std::map<std::string, std::string> m;
    m["ativado"] = activated ? "1" : "0";
    m["aguardando_certificado"] = awaitingCertificate ? "1" : "0";
    m["codigo_ativacao"] = activationCode;
    m["codigo_emergencia"] = emergencyCode;
    m["cnpj_contribuinte"] = taxpayerCnpj;
    m["cuf"] = std::to_string(cUF);
    m["data_ativacao"] = activationDate;
    m["associado"] = associated ? "1" : "0";
    m["cnpj_software_house"] = softwareHouseCnpj;
    m["assinatura_ac"] = signature;
    m["bloqueio"] = std::to_string(blockState);
    m["numero_serie"] = serialNumber;
    for (int i = 0; i < 4; ++i) m["rede" + std::to_string(i + 1)] = network[i];
    m["ultimo_ncfe"] = std::to_string(lastCfeNumber);
    m["primeira_chave"] = firstKey;
    m["ultima_chave"] = lastKey;
    m["dh_ultimo_cfe"] = lastCfeTime;
    m["dh_ultima_comunicacao"] = lastContact;
    m["venda_chave"] = lastSaleKey;
    m["venda_xml"] = lastSaleXml;
    m["venda_total"] = lastSaleTotal;
    m["venda_epoch"] = std::to_string(lastSaleEpoch);
    m["atualizacoes"] = std::to_string(updates);
    m["falha"] = faultName(fault);
    m["atraso_ms"] = std::to_string(delayMs);
    return m;
}

const char* faultName(Fault fault) {
    switch (fault) {
        case Fault::None:
            return "nenhuma";
        case Fault::Busy:
            return "ocupado";
        case Fault::Silent:
            return "mudo";
        case Fault::Truncated:
            return "truncada";
        case Fault::Malformed:
            return "malformada";
    }
    return "nenhuma";
}

bool faultFromName(const std::string& name, Fault& fault) {
    for (const Fault f : {Fault::None, Fault::Busy, Fault::Silent, Fault::Truncated, Fault::Malformed}) {
        if (name == faultName(f)) {
            fault = f;
            return true;
        }
    }
    return false;
}

}  // namespace mfe_emu
