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

// The tax authority's environment the device works in, as the MFE status and tpAmb give it.
enum Environment { kProduction = 1, kTests = 2 };

// The commercial application the tax authority's public developer documents give for
// homologation: its literal signature, and the software house it goes with. A device in the
// test environment takes it in place of a real 344-character signature.
inline constexpr const char* kHomologationSignature = "SGR-SAT SISTEMA DE GESTAO E RETAGUARDA DO SAT";
inline constexpr const char* kHomologationSoftwareHouse = "16716114000172";
// The taxpayer those documents pair with it (São Paulo).
inline constexpr const char* kHomologationTaxpayer = "61099008000141";
inline constexpr int kHomologationUf = 35;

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
    int environment = kTests;
    std::string serialNumber = kDefaultSerialNumber;

    // Network: the configurations of the last ConfigurarInterfaceDeRede(MFE), up to four.
    std::string network[4];

    int lastCfeNumber = 0;
    std::string firstKey;     // first CF-e in memory (44 digits)
    std::string lastKey;      // last CF-e issued (44 digits)
    std::string lastCfeTime;  // AAAAMMDDhhmmss of the last transmission of a CF-e; empty: never
    std::string lastContact;  // AAAAMMDDhhmmss of the last call that reached the tax authority
    int pendingCfe = 0;       // CF-e waiting to be sent, as set from outside (the device sends at once)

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
    // Dates the status gives for the certificate in place of its own (AAAAMMDD); empty: its own.
    std::string certificateFrom;
    std::string certificateTo;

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

// True for the homologation application's pair in the test environment.
bool isHomologationPair(const DeviceState& state, const std::string& softwareHouseCnpj,
                        const std::string& signature);

const char* faultName(Fault fault);
bool faultFromName(const std::string& name, Fault& fault);

}  // namespace mfe_emu
