/*
 * Adapts the shared function table into this program's info records. They are built lazily, once,
 * and are read through an index equal to each function's enum value.
 */
#include "device/mfe_function.h"

#include <array>
#include <string>

namespace {

// Lookups index by the enum value cast to int, so the count and the enum numbering must match the
// shared table.
static_assert(mfe_table::kProgramFunctionCount == kMfeFunctionCount);
static_assert(int(MfeFunction::ConsultarStatusOperacionalMFE) ==
              int(mfe_table::Function::ConsultarStatusOperacionalMFE));
static_assert(int(MfeFunction::AtivarSAT) == int(mfe_table::Function::AtivarSAT));

// The shared table in this program's types; built once, never changed.
struct Table {
    std::array<std::string, kMfeFunctionCount> busyCodes;
    std::array<MfeFunctionInfo, kMfeFunctionCount> infos;

    Table() {
        for (int i = 0; i < kMfeFunctionCount; ++i) {
            const mfe_table::Entry& e = mfe_table::kFunctions[i];
            // The busy code is the entry's code prefix followed by "098". It is kept in the table
            // so that the c_str pointer stored in infos lives as long as the table.
            busyCodes[i] = std::string(e.codePrefix) + "098";
            infos[i] = {static_cast<MfeFunction>(i), e.exportName,        e.params,
                        e.integradorMethod,          e.requestFilePrefix, e.waitSeconds,
                        busyCodes[i].c_str(),        e.busyTextWithCccc,  e.sendsNrDocumento,
                        e.statusIndentation};
        }
    }
};

const Table& table() {
    // This is built on the first call; C++ guarantees a single initialization even across threads.
    static const Table t;
    return t;
}

}  // namespace

const MfeFunctionInfo& mfeFunctionInfo(MfeFunction function) {
    // The value must be below kMfeFunctionCount, or the index runs past the array.
    return table().infos[static_cast<int>(function)];
}

std::span<const MfeFunctionInfo> allMfeFunctions() {
    return table().infos;
}
