#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <cstdint>
#include <span>
#include <variant>

#include "mfe_function_table.h"

// The device functions and everything that differs between them (export name, parameters,
// Integrador method, wait, busy code) come from the one table the program shares with the emulated
// device. The program binds and calls the first kMfeFunctionCount of them.
using MfeFunction = mfe_table::Function;
inline constexpr int kMfeFunctionCount = int(mfe_table::kProgramFunctionCount);
using MfeFunctionInfo = mfe_table::Entry;

// One argument after numeroSessao: a 32-bit integer or a text already in the ANSI code page.
using MfeArg = std::variant<std::int32_t, QByteArray>;

// A parameter's name and kind, as the table gives them.
using ParamKind = mfe_table::ParamKind;
using ParamInfo = mfe_table::Param;

constexpr const MfeFunctionInfo& mfeFunctionInfo(MfeFunction function) {
    return mfe_table::entry(function);
}

// The seventeen functions the program binds, in the order the loader binds them.
constexpr std::span<const MfeFunctionInfo> allMfeFunctions() {
    return mfe_table::programFunctions();
}
