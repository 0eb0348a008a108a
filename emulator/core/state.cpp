/*
 * Implements DeviceState's persistence as a flat string map, and its handling of the activation
 * and emergency codes, which are kept only as SHA-256 over a per-device salt plus the code.
 * fromMap and toMap convert between the map and the struct; fromMap also hashes clear-text codes
 * and restores a missing emergency code. needsRewrite tells the caller when such a repair applies.
 * The salt is created by the first set*Code call and shared by both codes, so it must survive
 * every round trip unchanged for comparisons to keep matching. Faults travel as their Portuguese
 * names.
 */
#include "state.h"

#include <cstdlib>
#include <random>

#include "crypto.h"

namespace mfe_emu {

namespace {

// A missing key gives the fallback; a present but empty value is returned as it is.
std::string get(const std::map<std::string, std::string>& m, const char* key, std::string fallback = {}) {
    const auto it = m.find(key);
    return it == m.end() ? fallback : it->second;
}

std::int64_t getInt(const std::map<std::string, std::string>& m, const char* key, std::int64_t fallback = 0) {
    const auto it = m.find(key);
    // A missing or empty value gives the fallback; text that strtoll cannot read gives 0, and
    // trailing characters are ignored ("12x" is 12).
    return it == m.end() || it->second.empty() ? fallback : std::strtoll(it->second.c_str(), nullptr, 10);
}

// Keys of the current form and the clear-text keys of files written before the codes were hashed.
constexpr const char* kSaltKey = "sal";
constexpr const char* kActivationHashKey = "codigo_ativacao_hash";
constexpr const char* kEmergencyHashKey = "codigo_emergencia_hash";
constexpr const char* kEmergencyChangedKey = "codigo_emergencia_alterado";
constexpr const char* kClearActivationKey = "codigo_ativacao";
constexpr const char* kClearEmergencyKey = "codigo_emergencia";

constexpr std::size_t kSaltBytes = 16;
constexpr std::size_t kMinCode = 8;
constexpr std::size_t kMaxCode = 32;

// A std::random_device draw per byte gives 16 raw binary bytes; only toMap turns them into hex.
std::string newSalt() {
    std::random_device device;
    std::uniform_int_distribution<int> byte(0, 255);
    std::string salt;
    for (std::size_t i = 0; i < kSaltBytes; ++i) salt += static_cast<char>(byte(device));
    return salt;
}

std::string toHex(const std::string& bytes) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out;
    for (const char ch : bytes) {
        const auto b = static_cast<unsigned char>(ch);
        out += kDigits[b >> 4];
        out += kDigits[b & 0x0f];
    }
    return out;
}

int hexValue(char ch) {
    if (ch >= '0' && ch <= '9') return ch - '0';
    if (ch >= 'a' && ch <= 'f') return ch - 'a' + 10;
    if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
    return -1;
}

// Empty when the text is not hexadecimal: the device then takes a new salt with its next code.
std::string fromHex(const std::string& text) {
    // An odd length or any non-hex character gives an empty result, which fromMap treats as no
    // salt. Both letter cases are read: "0aFF" gives bytes 0x0A and 0xFF.
    if (text.size() % 2 != 0) return {};
    std::string out;
    for (std::size_t i = 0; i < text.size(); i += 2) {
        const int high = hexValue(text[i]);
        const int low = hexValue(text[i + 1]);
        if (high < 0 || low < 0) return {};
        out += static_cast<char>(high * 16 + low);
    }
    return out;
}

std::string saltedHash(const std::string& salt, const std::string& code) {
    // Salt and code are concatenated as bytes before hashing; crypto::sha256Hex gives the text
    // kept in the hash fields.
    return crypto::sha256Hex(salt + code);
}

// Looks at every character whatever the others are.
bool sameInConstantTime(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    unsigned char difference = 0;
    // The XOR of every pair is ORed together, so the loop does the same work whether the first or
    // the last character differs.
    for (std::size_t i = 0; i < a.size(); ++i) difference |= static_cast<unsigned char>(a[i] ^ b[i]);
    return difference == 0;
}

}  // namespace

bool codeShapeOk(const std::string& code) {
    // Counts bytes, not characters: a code with accented letters reaches the limits sooner.
    return code.size() >= kMinCode && code.size() <= kMaxCode;
}

std::string factoryEmergencyCode() {
    const char* value = std::getenv(kEmergencyCodeVariable);  // NOLINT(concurrency-mt-unsafe): read-only use
    // The variable is used only when its value has an acceptable length; otherwise, or when it is
    // unset, the built-in code applies.
    if (value && codeShapeOk(value)) return value;
    return kDefaultEmergencyCode;
}

void DeviceState::setActivationCode(const std::string& code) {
    // The salt is made once and then reused; replacing it would leave the other stored hash unable
    // to match.
    if (salt.empty()) salt = newSalt();
    activationHash = saltedHash(salt, code);
}

void DeviceState::setEmergencyCode(const std::string& code) {
    if (salt.empty()) salt = newSalt();
    emergencyHash = saltedHash(salt, code);
    // Compared with kDefaultEmergencyCode itself, not with factoryEmergencyCode.
    emergencyCodeChanged = code != kDefaultEmergencyCode;
}

bool DeviceState::activationCodeIs(const std::string& code) const {
    // False while no activation code is set, whatever the guess.
    return hasActivationCode() && sameInConstantTime(saltedHash(salt, code), activationHash);
}

bool DeviceState::emergencyCodeIs(const std::string& code) const {
    return !emergencyHash.empty() && sameInConstantTime(saltedHash(salt, code), emergencyHash);
}

DeviceState DeviceState::factory() {
    DeviceState s;
    s.setEmergencyCode(factoryEmergencyCode());
    return s;
}

bool DeviceState::holdsClearCodes(const std::map<std::string, std::string>& m) {
    return m.count(kClearActivationKey) != 0 || m.count(kClearEmergencyKey) != 0;
}

bool DeviceState::needsRewrite(const std::map<std::string, std::string>& m) {
    // Also true when the emergency hash is missing or empty, which fromMap replaces with the
    // factory code.
    return holdsClearCodes(m) || get(m, kEmergencyHashKey).empty();
}

DeviceState DeviceState::fromMap(const std::map<std::string, std::string>& m) {
    DeviceState s;
    s.activated = getInt(m, "ativado") != 0;
    s.awaitingCertificate = getInt(m, "aguardando_certificado") != 0;
    // The salt is read and checked before any clear code is hashed, so migrated codes use the
    // stored salt when it is valid.
    s.salt = fromHex(get(m, kSaltKey));
    s.activationHash = get(m, kActivationHashKey);
    s.emergencyHash = get(m, kEmergencyHashKey);
    s.emergencyCodeChanged = getInt(m, kEmergencyChangedKey) != 0;
    if (s.salt.size() != kSaltBytes) {  // hashes without their salt can match nothing any more
        // An empty or undecodable sal lands here too; the emergency code is then restored to the
        // factory one below.
        s.salt.clear();
        s.activationHash.clear();
        s.emergencyHash.clear();
    }
    // A stored hash wins over a clear copy of the same code; the clear one is hashed only when no
    // hash survived.
    if (const std::string clear = get(m, kClearActivationKey); !clear.empty() && s.activationHash.empty())
        s.setActivationCode(clear);
    if (const std::string clear = get(m, kClearEmergencyKey); !clear.empty() && s.emergencyHash.empty())
        s.setEmergencyCode(clear);
    // Every state returned has an emergency code; when nothing usable is stored, it is the factory
    // one.
    if (s.emergencyHash.empty()) s.setEmergencyCode(factoryEmergencyCode());
    s.taxpayerCnpj = get(m, "cnpj_contribuinte");
    s.cUF = static_cast<int>(getInt(m, "cuf"));
    s.activationDate = get(m, "data_ativacao");
    s.associated = getInt(m, "associado") != 0;
    s.softwareHouseCnpj = get(m, "cnpj_software_house");
    s.signature = get(m, "assinatura_ac");
    s.blockState = static_cast<int>(getInt(m, "bloqueio"));
    // Only 1 selects production; a missing value or any other number, such as 3, gives tests.
    s.environment = getInt(m, "ambiente", kTests) == kProduction ? kProduction : kTests;
    s.serialNumber = get(m, "numero_serie", kDefaultSerialNumber);
    // Slots 0 to 3 map to keys rede1 to rede4, as toMap writes them.
    for (int i = 0; i < 4; ++i) s.network[i] = get(m, ("rede" + std::to_string(i + 1)).c_str());
    s.lastCfeNumber = static_cast<int>(getInt(m, "ultimo_ncfe"));
    s.firstKey = get(m, "primeira_chave");
    s.lastKey = get(m, "ultima_chave");
    s.lastCfeTime = get(m, "dh_ultimo_cfe");
    s.lastContact = get(m, "dh_ultima_comunicacao");
    s.pendingCfe = static_cast<int>(getInt(m, "cfe_pendentes"));
    s.lastSaleKey = get(m, "venda_chave");
    s.lastSaleXml = get(m, "venda_xml");
    s.lastSaleTotal = get(m, "venda_total");
    s.lastSaleEpoch = getInt(m, "venda_epoch");
    s.updates = getInt(m, "atualizacoes");
    s.lastFiscalSession = static_cast<std::int32_t>(getInt(m, "ultima_sessao_fiscal"));
    s.deviceKey = get(m, "chave_privada");
    s.deviceCertificate = get(m, "certificado");
    s.certificateFrom = get(m, "cert_emissao");
    s.certificateTo = get(m, "cert_vencimento");
    Fault f = Fault::None;
    // An unknown name leaves f at None, since faultFromName writes only on a match.
    faultFromName(get(m, "falha", "nenhuma"), f);
    s.fault = f;
    s.delayMs = static_cast<int>(getInt(m, "atraso_ms"));
    return s;
}

std::map<std::string, std::string> DeviceState::toMap() const {
    std::map<std::string, std::string> m;
    m["ativado"] = activated ? "1" : "0";
    m["aguardando_certificado"] = awaitingCertificate ? "1" : "0";
    // The binary salt is stored as hex and fromMap reverses it. Only the hashes are written, never
    // the clear-code keys.
    m[kSaltKey] = toHex(salt);
    m[kActivationHashKey] = activationHash;
    m[kEmergencyHashKey] = emergencyHash;
    m[kEmergencyChangedKey] = emergencyCodeChanged ? "1" : "0";
    m["cnpj_contribuinte"] = taxpayerCnpj;
    m["cuf"] = std::to_string(cUF);
    m["data_ativacao"] = activationDate;
    m["associado"] = associated ? "1" : "0";
    m["cnpj_software_house"] = softwareHouseCnpj;
    m["assinatura_ac"] = signature;
    m["bloqueio"] = std::to_string(blockState);
    m["ambiente"] = std::to_string(environment);
    m["numero_serie"] = serialNumber;
    for (int i = 0; i < 4; ++i) m["rede" + std::to_string(i + 1)] = network[i];
    m["ultimo_ncfe"] = std::to_string(lastCfeNumber);
    m["primeira_chave"] = firstKey;
    m["ultima_chave"] = lastKey;
    m["dh_ultimo_cfe"] = lastCfeTime;
    m["dh_ultima_comunicacao"] = lastContact;
    m["cfe_pendentes"] = std::to_string(pendingCfe);
    m["venda_chave"] = lastSaleKey;
    m["venda_xml"] = lastSaleXml;
    m["venda_total"] = lastSaleTotal;
    m["venda_epoch"] = std::to_string(lastSaleEpoch);
    m["atualizacoes"] = std::to_string(updates);
    m["ultima_sessao_fiscal"] = std::to_string(lastFiscalSession);
    m["chave_privada"] = deviceKey;
    m["certificado"] = deviceCertificate;
    m["cert_emissao"] = certificateFrom;
    m["cert_vencimento"] = certificateTo;
    m["falha"] = faultName(fault);
    m["atraso_ms"] = std::to_string(delayMs);
    return m;
}

bool isHomologationPair(const DeviceState& state, const std::string& softwareHouseCnpj,
                        const std::string& signature) {
    // Needs the test environment and exact matches of both strings; in production the pair is
    // never accepted.
    return state.environment == kTests && softwareHouseCnpj == kHomologationSoftwareHouse &&
           signature == kHomologationSignature;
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
    // Reached only for a value outside the enumerators.
    return "nenhuma";
}

bool faultFromName(const std::string& name, Fault& fault) {
    // An exact, case-sensitive match against faultName; on false the argument is left unchanged.
    for (const Fault f : {Fault::None, Fault::Busy, Fault::Silent, Fault::Truncated, Fault::Malformed}) {
        if (name == faultName(f)) {
            fault = f;
            return true;
        }
    }
    return false;
}

}  // namespace mfe_emu
