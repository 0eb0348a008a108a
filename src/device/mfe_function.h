#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <cstdint>
#include <span>
#include <variant>

#include "mfe_function_table.h"

// The seventeen functions of the SAT/MFE driver interface, in the order the loader binds them.
enum class MfeFunction {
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
    AtivarSAT,
    ConfigurarInterfaceDeRedeMFE,
    ConsultarStatusOperacionalMFE,
};
inline constexpr int kMfeFunctionCount = 17;

// One argument after numeroSessao: a 32-bit integer or a text already in the ANSI code page.
using MfeArg = std::variant<std::int32_t, QByteArray>;

// A parameter's name and kind, as the shared table of device functions gives them.
using ParamKind = mfe_table::ParamKind;
using ParamInfo = mfe_table::Param;

// Everything that differs between two device functions, for the library binding and the
// Integrador exchange alike.
struct MfeFunctionInfo {
    MfeFunction function;
    const char* exportName;             // symbol in the driver library
    std::span<const ParamInfo> params;  // after numeroSessao, in call order
    // Integrador exchange; method is null for a function the service does not offer.
    const char* integradorMethod;
    const char* requestFilePrefix;
    int waitSeconds;
    const char* busyCode;
    bool busyTextWithCccc;   // the busy answer carries "0000|" before its text
    bool sendsNrDocumento;   // the request ends with nrDocumento "01"
    bool statusIndentation;  // the two operational-status requests indent some lines differently
};

const MfeFunctionInfo& mfeFunctionInfo(MfeFunction function);
std::span<const MfeFunctionInfo> allMfeFunctions();
