#pragma once

// The functions of the SAT/MFE driver interface and their parameters, in plain C++ so the program
// and the emulated device read the same table.

#include <cstddef>
#include <span>

namespace mfe_table {

// The seventeen functions the program binds, in the order the loader binds them, then the
// functions only the emulated device offers.
enum class Function {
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
    ConsultarUltimaSessaoFiscal,
};
inline constexpr std::size_t kProgramFunctionCount = 17;

enum class ParamKind {
    Integer,  // 32-bit signed, written in decimal
    Text,     // 8-bit text
    XmlText,  // 8-bit text that carries an XML document (a CDATA section in Integrador requests)
};

struct Param {
    const char* name;
    ParamKind kind;
};

struct Entry {
    Function function;
    const char* exportName;         // symbol in the driver library
    std::span<const Param> params;  // after numeroSessao, in call order
    // Integrador exchange; method is null for a function the service does not offer.
    const char* integradorMethod;
    const char* requestFilePrefix;
    int waitSeconds;
    const char* codePrefix;  // first two digits of the function's result codes
    const char* busyCode;    // the result code of a busy device or a wait run out: codePrefix + "098"
    bool busyTextWithCccc;   // the busy answer carries "0000|" before its text
    bool sendsNrDocumento;   // the request ends with nrDocumento "01"
    bool statusIndentation;  // the two operational-status requests indent some lines differently
};

namespace params {
using K = ParamKind;
inline constexpr Param kCodigo[] = {{"codigoDeAtivacao", K::Text}};
inline constexpr Param kCertificado[] = {{"codigoDeAtivacao", K::Text}, {"certificado", K::Text}};
inline constexpr Param kVenda[] = {{"codigoDeAtivacao", K::Text}, {"dadosVenda", K::XmlText}};
inline constexpr Param kCancelamento[] = {
    {"codigoDeAtivacao", K::Text}, {"chave", K::Text}, {"dadosCancelamento", K::XmlText}};
inline constexpr Param kNumeroSessao[] = {{"codigoDeAtivacao", K::Text}, {"cNumeroDeSessao", K::Integer}};
inline constexpr Param kAssinatura[] = {
    {"codigoDeAtivacao", K::Text}, {"cnpjValue", K::Text}, {"assinaturaCNPJs", K::Text}};
inline constexpr Param kTrocaCodigo[] = {{"codigoDeAtivacao", K::Text},
                                         {"opcao", K::Integer},
                                         {"novoCodigo", K::Text},
                                         {"confNovoCodigo", K::Text}};
inline constexpr Param kRede[] = {{"codigoDeAtivacao", K::Text}, {"dadosConfiguracao", K::XmlText}};
inline constexpr Param kAtivacao[] = {
    {"subComando", K::Integer}, {"codigoDeAtivacao", K::Text}, {"CNPJ", K::Text}, {"cUF", K::Integer}};

constexpr int min(int m, int s) {
    return m * 60 + s;
}
}  // namespace params

// clang-format off
inline constexpr Entry kFunctions[] = {
    {Function::ComunicarCertificadoICPBRASIL, "ComunicarCertificadoICPBRASIL", params::kCertificado, nullptr, nullptr, 0, "05", "05098", false, false, false},
    {Function::EnviarDadosVenda, "EnviarDadosVenda", params::kVenda, "EnviarDadosVenda", "EnviarDadosVenda", params::min(0, 40), "06", "06098", true, true, false},
    {Function::CancelarUltimaVenda, "CancelarUltimaVenda", params::kCancelamento, "CancelarUltimaVenda", "CancelarUltimaVenda", params::min(0, 33), "07", "07098", true, false, false},
    {Function::ConsultarSAT, "ConsultarSAT", {}, "ConsultarMFe", "ConsultarMFe", params::min(0, 14), "08", "08098", false, false, false},
    {Function::TesteFimAFim, "TesteFimAFim", params::kVenda, "TesteFimAFim", "TesteFimaFim", params::min(0, 50), "09", "09098", false, false, false},
    {Function::ConsultarStatusOperacional, "ConsultarStatusOperacional", params::kCodigo, "ConsultarStatusOperacional", "ConsultarStatusOperacional", params::min(0, 34), "10", "10098", false, false, true},
    {Function::ConsultarNumeroSessao, "ConsultarNumeroSessao", params::kNumeroSessao, "ConsultarNumeroSessao", "ConsultarNumeroSessao", params::min(0, 50), "11", "11098", false, false, false},
    {Function::AssociarAssinatura, "AssociarAssinatura", params::kAssinatura, "AssociarAssinatura", "AssociarAssinatura", params::min(30, 30), "13", "13098", false, false, false},
    {Function::AtualizarSoftwareSAT, "AtualizarSoftwareSAT", params::kCodigo, "AtualizarSoftwareSAT", "AtualizarSoftwareSAT", params::min(30, 30), "14", "14098", false, false, false},
    {Function::ExtrairLogs, "ExtrairLogs", params::kCodigo, "ExtrairLogs", "ExtrairLogs", params::min(0, 50), "15", "15098", false, false, false},
    {Function::BloquearSAT, "BloquearSAT", params::kCodigo, "BloquearSAT", "BloquearSAT", params::min(5, 30), "16", "16098", false, false, false},
    {Function::DesbloquearSAT, "DesbloquearSAT", params::kCodigo, "DesbloquearSAT", "DesbloquearSAT", params::min(0, 50), "17", "17098", false, false, false},
    {Function::TrocarCodigoDeAtivacao, "TrocarCodigoDeAtivacao", params::kTrocaCodigo, "TrocarCodigoDeAtivacao", "TrocarCodigoAtivacao", params::min(0, 50), "18", "18098", false, false, false},
    {Function::ConfigurarInterfaceDeRede, "ConfigurarInterfaceDeRede", params::kRede, "ConfigurarInterfaceDeRede", "ConfigurarInterfaceDeRede", params::min(0, 50), "12", "12098", false, true, false},
    {Function::AtivarSAT, "AtivarSAT", params::kAtivacao, "AtivarSAT", "AtivarSAT", params::min(5, 30), "04", "04098", false, false, false},
    {Function::ConfigurarInterfaceDeRedeMFE, "ConfigurarInterfaceDeRedeMFE", params::kRede, "ConfigurarInterfaceDeRedeMFE", "ConfigurarInterfaceDeRedeMFE", params::min(0, 50), "12", "12098", false, true, false},
    {Function::ConsultarStatusOperacionalMFE, "ConsultarStatusOperacionalMFE", params::kCodigo, "ConsultarStatusOperacionalMFE", "ConsultarStatusOperacionalMFE", params::min(0, 34), "10", "10098", false, false, true},
    {Function::ConsultarUltimaSessaoFiscal, "ConsultarUltimaSessaoFiscal", params::kCodigo, nullptr, nullptr, 0, "19", "19098", false, false, false},
};
// clang-format on

// Every entry sits at the index of its function.
constexpr bool tableInOrder() {
    for (std::size_t i = 0; i < std::size(kFunctions); ++i)
        if (static_cast<std::size_t>(kFunctions[i].function) != i) return false;
    return true;
}
static_assert(tableInOrder());

// Every busy code is its function's prefix followed by "098".
constexpr bool busyCodesMatchPrefixes() {
    for (const Entry& e : kFunctions) {
        for (int i = 0; i < 2; ++i)
            if (e.busyCode[i] != e.codePrefix[i]) return false;
        if (e.codePrefix[2] != '\0' || e.busyCode[2] != '0' || e.busyCode[3] != '9' || e.busyCode[4] != '8' ||
            e.busyCode[5] != '\0')
            return false;
    }
    return true;
}
static_assert(busyCodesMatchPrefixes());

constexpr const Entry& entry(Function function) {
    return kFunctions[static_cast<std::size_t>(function)];
}

// The functions the program binds and calls, in the order the loader binds them.
constexpr std::span<const Entry> programFunctions() {
    return std::span<const Entry>(kFunctions).first(kProgramFunctionCount);
}

}  // namespace mfe_table
