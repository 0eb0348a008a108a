#pragma once

#include <cstdint>
#include <ctime>
#include <map>
#include <string>

namespace mfe_emu {

// Emergency code printed on the label of every emulated device.
inline constexpr const char* kDefaultEmergencyCode = "emergencia";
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

// Everything the device remembers between calls.
struct DeviceState {
    bool activated = false;
    bool awaitingCertificate = false;  // ICP-Brasil activation: CSR made, certificate not yet received
    std::string activationCode;
    std::string emergencyCode = kDefaultEmergencyCode;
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

    std::int64_t updates = 0;  // basic software updates done

    Fault fault = Fault::None;
    int delayMs = 0;

    static DeviceState fromMap(const std::map<std::string, std::string>& values);
    std::map<std::string, std::string> toMap() const;
};

const char* faultName(Fault fault);
bool faultFromName(const std::string& name, Fault& fault);

}  // namespace mfe_emu
