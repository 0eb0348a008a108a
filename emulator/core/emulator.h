#pragma once

#include <cstdint>
#include <ctime>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "mfe_function_table.h"
#include "state.h"

// The emulated MFE: one device whose memory lives in a SQLite file, reached through the driver
// library and the Integrador service alike. Standard C++ and SQLite only.
namespace mfe_emu {

using Function = mfe_table::Function;
using ParamKind = mfe_table::ParamKind;
using ParamInfo = mfe_table::Param;
using FunctionInfo = mfe_table::Entry;

// The functions the driver library exports, the program's seventeen and those it does not call.
std::span<const FunctionInfo> functions();
const FunctionInfo& functionInfo(Function function);
const FunctionInfo* findIntegradorMethod(std::string_view method);

using Arg = std::variant<std::int32_t, std::string>;

struct Reply {
    std::string text;        // the response string
    bool silent = false;     // fault mode: the service must not answer at all
    bool malformed = false;  // fault mode: the answer must not be readable
};

// What prepare() did: the device's answers, none for a step it did not need.
struct Preparation {
    std::optional<std::string> activation;
    std::optional<std::string> association;
    bool ready = false;  // activated and associated at the end
};

// MFE_EMULADOR_DB when set, otherwise device.sqlite in the per-user data folder.
std::string defaultDatabasePath();

class Database;

class Emulator {
public:
    explicit Emulator(const std::string& databasePath = defaultDatabasePath());
    ~Emulator();
    Emulator(const Emulator&) = delete;
    Emulator& operator=(const Emulator&) = delete;

    // One device command: waits for the delay of the fault mode, then answers in one transaction.
    // Arguments follow the parameter list of the function; a missing one counts as 0 or empty.
    Reply call(Function function, std::int32_t numeroSessao, const std::vector<Arg>& args);

    DeviceState state();
    std::string databasePath() const;
    // Not activated, nothing remembered; the emergency code is factoryEmergencyCode() again.
    void factoryReset();
    void setFault(Fault fault, int delayMs);
    void setBlockState(int blockState);
    // Stored hashed; false (and nothing changed) when the code is not 8 to 32 characters.
    bool setEmergencyCode(const std::string& code);
    void setEnvironment(Environment environment);
    // CF-e waiting to be sent, as the MFE status gives them; false for a negative count.
    bool setPendingCfe(int count);
    // When a CF-e was last sent (AAAAMMDDhhmmss, a real date and time); empty: never.
    bool setLastTransmission(const std::string& timestamp);
    // The dates the status gives for the certificate (AAAAMMDD, from not after to); both empty: the
    // certificate's own again.
    bool setCertificateDates(const std::string& from, const std::string& to);

    // Brings the device to "activated and associated" through its own commands: activation with
    // the homologation taxpayer (SP) and the given code, association with the homologation
    // application. A step already done is left as it is, so a second run changes nothing.
    Preparation prepare(const std::string& activationCode);

    std::vector<std::string> logLines();
    // The device's certificate in PEM, which verifies what it signs; made now when it has none yet.
    std::string certificate();  // "AAAAMMDDhhmmss|SAT|info|text"

    // Tests replace the clock to reach deadlines without waiting.
    void setClock(std::function<std::time_t()> clock);

private:
    // Changes the stored state in one transaction.
    void change(const std::function<void(DeviceState&)>& edit);
    // Hashes the codes of a file written in the clear and gives a new file its emergency code.
    void settleStoredCodes();

    std::unique_ptr<Database> db_;
    std::function<std::time_t()> clock_;
};

}  // namespace mfe_emu
