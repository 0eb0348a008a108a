#pragma once

#include <string>

#include "state.h"
#include "xml_tree.h"

// Reading the network configurations the device keeps.
namespace mfe_emu::network {

// Empty when the configuration is acceptable, otherwise why it is not. Ethernet and Wi-Fi
// interfaces always; 3G/GPRS ("GPR1") only in the MFE layout.
std::string check(const xml::Node& config, bool mfe);

// What the status reports about the wired interface.
struct Lan {
    std::string type;  // DHCP, IPFIX or PPPOE
    std::string ip, mask, gateway, dns1, dns2;
    std::string interfaceType;  // ETHE, WIFI
};
Lan currentLan(const DeviceState& state);

// The configuration as the MFE status carries it: quotes and backslashes escaped with a backslash.
std::string escaped(const std::string& configXml);

// The configuration as a person may see it: the values of the password elements (senha,
// proxy_senha, the Wi-Fi codigo) replaced by "***".
std::string withoutSecrets(const std::string& configXml);

// The factory configuration reported while none has been sent.
std::string factoryConfig();

}  // namespace mfe_emu::network
