#include "device/mfe_function.h"

#include <array>

namespace {

using K = ParamKind;

constexpr ParamInfo kCodigo[] = {{"codigoDeAtivacao", K::Text}};
constexpr ParamInfo kCertificado[] = {{"codigoDeAtivacao", K::Text}, {"certificado", K::Text}};
constexpr ParamInfo kVenda[] = {{"codigoDeAtivacao", K::Text}, {"dadosVenda", K::XmlText}};
constexpr ParamInfo kCancelamento[] = {
    {"codigoDeAtivacao", K::Text}, {"chave", K::Text}, {"dadosCancelamento", K::XmlText}};
constexpr ParamInfo kNumeroSessao[] = {{"codigoDeAtivacao", K::Text}, {"cNumeroDeSessao", K::Integer}};
constexpr ParamInfo kAssinatura[] = {
    {"codigoDeAtivacao", K::Text}, {"cnpjValue", K::Text}, {"assinaturaCNPJs", K::Text}};
constexpr ParamInfo kTrocaCodigo[] = {{"codigoDeAtivacao", K::Text},
                                      {"opcao", K::Integer},
                                      {"novoCodigo", K::Text},
                                      {"confNovoCodigo", K::Text}};
constexpr ParamInfo kRede[] = {{"codigoDeAtivacao", K::Text}, {"dadosConfiguracao", K::XmlText}};
constexpr ParamInfo kAtivacao[] = {
    {"subComando", K::Integer}, {"codigoDeAtivacao", K::Text}, {"CNPJ", K::Text}, {"cUF", K::Integer}};

constexpr int min(int m, int s) {
    return m * 60 + s;
}

using F = MfeFunction;
// clang-format off
const std::array<MfeFunctionInfo, kMfeFunctionCount> kTable = {{
    {F::ComunicarCertificadoICPBRASIL, "ComunicarCertificadoICPBRASIL", kCertificado, nullptr, nullptr, 0, "05098", false, false, false},
    {F::EnviarDadosVenda, "EnviarDadosVenda", kVenda, "EnviarDadosVenda", "EnviarDadosVenda", min(0, 40), "06098", true, true, false},
    {F::CancelarUltimaVenda, "CancelarUltimaVenda", kCancelamento, "CancelarUltimaVenda", "CancelarUltimaVenda", min(0, 33), "07098", true, false, false},
    {F::ConsultarSAT, "ConsultarSAT", {}, "ConsultarMFe", "ConsultarMFe", min(0, 14), "08098", false, false, false},
    {F::TesteFimAFim, "TesteFimAFim", kVenda, "TesteFimAFim", "TesteFimaFim", min(0, 50), "09098", false, false, false},
    {F::ConsultarStatusOperacional, "ConsultarStatusOperacional", kCodigo, "ConsultarStatusOperacional", "ConsultarStatusOperacional", min(0, 34), "10098", false, false, true},
    {F::ConsultarNumeroSessao, "ConsultarNumeroSessao", kNumeroSessao, "ConsultarNumeroSessao", "ConsultarNumeroSessao", min(0, 50), "11098", false, false, false},
    {F::AssociarAssinatura, "AssociarAssinatura", kAssinatura, "AssociarAssinatura", "AssociarAssinatura", min(30, 30), "13098", false, false, false},
    {F::AtualizarSoftwareSAT, "AtualizarSoftwareSAT", kCodigo, "AtualizarSoftwareSAT", "AtualizarSoftwareSAT", min(30, 30), "14098", false, false, false},
    {F::ExtrairLogs, "ExtrairLogs", kCodigo, "ExtrairLogs", "ExtrairLogs", min(0, 50), "15098", false, false, false},
    {F::BloquearSAT, "BloquearSAT", kCodigo, "BloquearSAT", "BloquearSAT", min(5, 30), "16098", false, false, false},
    {F::DesbloquearSAT, "DesbloquearSAT", kCodigo, "DesbloquearSAT", "DesbloquearSAT", min(0, 50), "17098", false, false, false},
    {F::TrocarCodigoDeAtivacao, "TrocarCodigoDeAtivacao", kTrocaCodigo, "TrocarCodigoDeAtivacao", "TrocarCodigoAtivacao", min(0, 50), "18098", false, false, false},
    {F::ConfigurarInterfaceDeRede, "ConfigurarInterfaceDeRede", kRede, "ConfigurarInterfaceDeRede", "ConfigurarInterfaceDeRede", min(0, 50), "12098", false, true, false},
    {F::AtivarSAT, "AtivarSAT", kAtivacao, "AtivarSAT", "AtivarSAT", min(5, 30), "04098", false, false, false},
    {F::ConfigurarInterfaceDeRedeMFE, "ConfigurarInterfaceDeRedeMFE", kRede, "ConfigurarInterfaceDeRedeMFE", "ConfigurarInterfaceDeRedeMFE", min(0, 50), "12098", false, true, false},
    {F::ConsultarStatusOperacionalMFE, "ConsultarStatusOperacionalMFE", kCodigo, "ConsultarStatusOperacionalMFE", "ConsultarStatusOperacionalMFE", min(0, 34), "10098", false, false, true},
}};
// clang-format on

}  // namespace

const MfeFunctionInfo& mfeFunctionInfo(MfeFunction function) {
    return kTable[static_cast<int>(function)];
}

std::span<const MfeFunctionInfo> allMfeFunctions() {
    return kTable;
}
