#pragma once

#include <cstdint>
#include <ctime>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "state.h"

// The emulated MFE: one device whose memory lives in a SQLite file, reached through the driver
// library and the Integrador service alike. Standard C++ and SQLite only.
namespace mfe_emu {

enum class Function {
    AtivarSAT,
    ComunicarCertificadoICPBRASIL,
    EnviarDadosVenda,
    CancelarUltimaVenda,
    ConsultarSAT,
    TesteFimAFim,
    ConsultarStatusOperacional,
    ConsultarNumeroSessao,
    AssociarAssinatura,
    AtualizarSoftwareSAT,
    ExtrairLogs,
    BloquearSAT,
    DesbloquearSAT,
    TrocarCodigoDeAtivacao,
    ConfigurarInterfaceDeRede,
    ConfigurarInterfaceDeRedeMFE,
    ConsultarStatusOperacionalMFE,
};

enum class ArgKind { Integer, Text, XmlText };

struct ParamInfo {
    const char* name;
    ArgKind kind;
};

struct FunctionInfo {
    Function function;
    const char* name;                   // exported symbol
    const char* integradorMethod;       // null when the Integrador does not offer it
    const char* codePrefix;             // "04" for AtivarSAT
    bool busyWithCccc;                  // sale and cancellation answers carry "0000" before the message
    std::span<const ParamInfo> params;  // after numeroSessao
};

std::span<const FunctionInfo> functions();
const FunctionInfo& functionInfo(Function function);
const FunctionInfo* findIntegradorMethod(std::string_view method);

using Arg = std::variant<std::int32_t, std::string>;

struct Reply {
    std::string text;        // the response string
    bool silent = false;     // fault mode: the service must not answer at all
    bool malformed = false;  // fault mode: the answer must not be readable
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
    std::vector<std::string> logLines();  // "AAAAMMDDhhmmss|SAT|info|text"

    // Tests replace the clock to reach deadlines without waiting.
    void setClock(std::function<std::time_t()> clock);

private:
    // Hashes the codes of a file written in the clear and gives a new file its emergency code.
    void settleStoredCodes();

    std::unique_ptr<Database> db_;
    std::function<std::time_t()> clock_;
};

}  // namespace mfe_emu
