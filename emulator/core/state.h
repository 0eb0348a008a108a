#pragma once

#include <cstdint>
#include <ctime>
#include <map>
#include <string>

namespace mfe_emu {

// Emergency code of a device out of the factory, unless kEmergencyCodeVariable names another.
inline constexpr const char* kDefaultEmergencyCode = "emergencia";
inline constexpr const char* kEmergencyCodeVariable = "MFE_EMULADOR_CODIGO_EMERGENCIA";
inline constexpr const char* kDefaultSerialNumber = "900004019";
inline constexpr const char* kSoftwareVersion = "01.05.00";
inline constexpr const char* kLayoutVersion = "00.07";

// Block states as the status reports them.
enum BlockState {
    kUnblocked = 0,
    kBlockedBySefaz = 1,
    kBlockedByTaxpayer = 2,
    kBlockedAutonomous = 3,
    kBlockedForDeactivation = 4
};

enum class Fault { None, Busy, Silent, Truncated, Malformed };

// Activation and emergency codes alike: 8 to 32 characters.
bool codeShapeOk(const std::string& code);

// The emergency code a device gets at the factory: MFE_EMULADOR_CODIGO_EMERGENCIA when it holds a
// code of the right shape, otherwise kDefaultEmergencyCode.
std::string factoryEmergencyCode();

// Everything the device remembers between calls.
struct DeviceState {
    bool activated = false;
    bool awaitingCertificate = false;  // ICP-Brasil activation: CSR made, certificate not yet received
    // The codes are kept only as SHA-256 over salt + code (64 hex digits), so neither the database
    // file nor anything shown from the state can give them away.
    std::string salt;            // 16 random bytes of this device
    std::string activationHash;  // empty until a code is set
    std::string emergencyHash;
    bool emergencyCodeChanged = false;  // differs from kDefaultEmergencyCode
    std::string taxpayerCnpj;
    int cUF = 0;
    std::string activationDate;  // AAAAMMDD

    bool associated = false;
    std::string softwareHouseCnpj;
    std::string signature;

    int blockState = kUnblocked;
    std::string serialNumber = kDefaultSerialNumber;

    // Network: the configurations of the last ConfigurarInterfaceDeRede(MFE), up to four.
    std::string network[4];

    int lastCfeNumber = 0;
    std::string firstKey;     // first CF-e in memory (44 digits)
    std::string lastKey;      // last CF-e issued (44 digits)
    std::string lastCfeTime;  // AAAAMMDDhhmmss
    std::string lastContact;  // AAAAMMDDhhmmss of the last call that reached the tax authority

    // The last sale, the only one that can be cancelled.
    std::string lastSaleKey;  // 44 digits, empty when there is none or it was cancelled
    std::string lastSaleXml;  // the signed CF-e (UTF-8)
    std::string lastSaleTotal;
    std::int64_t lastSaleEpoch = 0;

    std::int64_t updates = 0;            // basic software updates done
    std::int32_t lastFiscalSession = 0;  // session of the last sale or cancellation, 0 before any

    // The device's own RSA key and certificate (PEM), made at first use; the certificate is the one
    // ComunicarCertificadoICPBRASIL installed, once there is one.
    std::string deviceKey;
    std::string deviceCertificate;

    Fault fault = Fault::None;
    int delayMs = 0;

    void setActivationCode(const std::string& code);
    void setEmergencyCode(const std::string& code);
    bool hasActivationCode() const { return !activationHash.empty(); }
    // Constant-time comparisons: the time taken tells nothing about how much of a guess was right.
    bool activationCodeIs(const std::string& code) const;
    bool emergencyCodeIs(const std::string& code) const;

    // Not activated, with the factory emergency code.
    static DeviceState factory();
    // Files written before the codes were hashed hold them in the clear; they are hashed here.
    static DeviceState fromMap(const std::map<std::string, std::string>& values);
    std::map<std::string, std::string> toMap() const;
    // True when the stored values are not in the current form (clear codes, no emergency code):
    // writing fromMap(values).toMap() back fixes them.
    static bool needsRewrite(const std::map<std::string, std::string>& values);
    static bool holdsClearCodes(const std::map<std::string, std::string>& values);
};

const char* faultName(Fault fault);
bool faultFromName(const std::string& name, Fault& fault);

}  // namespace mfe_emu
