// The driver library: the functions of the SAT/MFE interface with C linkage, each one
// device command of the emulator. Results live in a per-thread buffer until the thread's next call.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "emulator.h"

#ifdef _WIN32
// extern "C" keeps the names unmangled, so callers find them by their plain names; dllexport puts
// them in the DLL's export table.
#define MFE_EXPORT extern "C" __declspec(dllexport)
#else
// Default visibility keeps these symbols exported even when the rest of the library is built
// hidden.
#define MFE_EXPORT extern "C" __attribute__((visibility("default")))
#endif

namespace {

using mfe_emu::Arg;
using mfe_emu::Function;

// A null C string becomes an empty argument, since std::string cannot be built from a null
// pointer.
std::string text(const char* s) {
    return s ? std::string(s) : std::string();
}

// The returned pointer refers into a thread-local string, valid until the same thread calls any
// export again. The argument order in each braced list is the order the emulator reads the
// arguments.
const char* run(Function function, std::int32_t session, std::vector<Arg> args) {
    thread_local std::string result;
    // One connection per thread: SQLite handles must not be shared across threads without care,
    // and the database file is reopened when MFE_EMULADOR_DB changes between calls.
    thread_local std::unique_ptr<mfe_emu::Emulator> emulator;
    try {
        // The path is read on every call. An unchanged path reuses the open emulator; a changed
        // one replaces it and destroys the old one.
        const std::string path = mfe_emu::defaultDatabasePath();
        if (!emulator || emulator->databasePath() != path)
            emulator = std::make_unique<mfe_emu::Emulator>(path);
        // Only the reply's text crosses the C boundary.
        result = emulator->call(function, session, args).text;
    } catch (const std::exception& e) {
        // Any exception, a database that fails to open included, becomes an answer in the device's
        // own format instead of escaping through C linkage.
        const auto& info = mfe_emu::functionInfo(function);
        std::string session6 = std::to_string(session);
        // Pads the session to six digits: 42 becomes "000042". Longer numbers stay whole.
        if (session6.size() < 6) session6.insert(0, 6 - session6.size(), '0');
        // For session 42 this gives "000042|" followed by the code prefix, "099|Erro desconhecido:
        // ", the exception text and "||".
        result = session6 + "|" + info.codePrefix + "099|Erro desconhecido: " + e.what() + "||";
    }
    return result.c_str();
}

}  // namespace

MFE_EXPORT const char* AtivarSAT(std::int32_t numeroSessao, std::int32_t subComando,
                                 const char* codigoDeAtivacao, const char* CNPJ, std::int32_t cUF) {
    // The two integers travel as integer Args; the three strings are copied.
    return run(Function::AtivarSAT, numeroSessao, {subComando, text(codigoDeAtivacao), text(CNPJ), cUF});
}

MFE_EXPORT const char* ComunicarCertificadoICPBRASIL(std::int32_t numeroSessao, const char* codigoDeAtivacao,
                                                     const char* certificado) {
    return run(Function::ComunicarCertificadoICPBRASIL, numeroSessao,
               {text(codigoDeAtivacao), text(certificado)});
}

MFE_EXPORT const char* EnviarDadosVenda(std::int32_t numeroSessao, const char* codigoDeAtivacao,
                                        const char* dadosVenda) {
    // The sale document is passed through as the caller's bytes, with no conversion here.
    return run(Function::EnviarDadosVenda, numeroSessao, {text(codigoDeAtivacao), text(dadosVenda)});
}

MFE_EXPORT const char* CancelarUltimaVenda(std::int32_t numeroSessao, const char* codigoDeAtivacao,
                                           const char* chave, const char* dadosCancelamento) {
    // Activation code, key and cancellation document, in that order.
    return run(Function::CancelarUltimaVenda, numeroSessao,
               {text(codigoDeAtivacao), text(chave), text(dadosCancelamento)});
}

MFE_EXPORT const char* ConsultarSAT(std::int32_t numeroSessao) {
    // The only export with no arguments besides the session.
    return run(Function::ConsultarSAT, numeroSessao, {});
}

MFE_EXPORT const char* TesteFimAFim(std::int32_t numeroSessao, const char* codigoDeAtivacao,
                                    const char* dadosVenda) {
    return run(Function::TesteFimAFim, numeroSessao, {text(codigoDeAtivacao), text(dadosVenda)});
}

MFE_EXPORT const char* ConsultarStatusOperacional(std::int32_t numeroSessao, const char* codigoDeAtivacao) {
    return run(Function::ConsultarStatusOperacional, numeroSessao, {text(codigoDeAtivacao)});
}

MFE_EXPORT const char* ConsultarNumeroSessao(std::int32_t numeroSessao, const char* codigoDeAtivacao,
                                             std::int32_t cNumeroDeSessao) {
    // cNumeroDeSessao is the session being asked about; numeroSessao is the session of this call.
    return run(Function::ConsultarNumeroSessao, numeroSessao, {text(codigoDeAtivacao), cNumeroDeSessao});
}

MFE_EXPORT const char* AssociarAssinatura(std::int32_t numeroSessao, const char* codigoDeAtivacao,
                                          const char* cnpjValue, const char* assinaturaCNPJs) {
    return run(Function::AssociarAssinatura, numeroSessao,
               {text(codigoDeAtivacao), text(cnpjValue), text(assinaturaCNPJs)});
}

MFE_EXPORT const char* AtualizarSoftwareSAT(std::int32_t numeroSessao, const char* codigoDeAtivacao) {
    return run(Function::AtualizarSoftwareSAT, numeroSessao, {text(codigoDeAtivacao)});
}

MFE_EXPORT const char* ExtrairLogs(std::int32_t numeroSessao, const char* codigoDeAtivacao) {
    return run(Function::ExtrairLogs, numeroSessao, {text(codigoDeAtivacao)});
}

MFE_EXPORT const char* BloquearSAT(std::int32_t numeroSessao, const char* codigoDeAtivacao) {
    return run(Function::BloquearSAT, numeroSessao, {text(codigoDeAtivacao)});
}

MFE_EXPORT const char* DesbloquearSAT(std::int32_t numeroSessao, const char* codigoDeAtivacao) {
    return run(Function::DesbloquearSAT, numeroSessao, {text(codigoDeAtivacao)});
}

MFE_EXPORT const char* TrocarCodigoDeAtivacao(std::int32_t numeroSessao, const char* codigoDeAtivacao,
                                              std::int32_t opcao, const char* novoCodigo,
                                              const char* confNovoCodigo) {
    // The integer option sits between the current code and the two new codes.
    return run(Function::TrocarCodigoDeAtivacao, numeroSessao,
               {text(codigoDeAtivacao), opcao, text(novoCodigo), text(confNovoCodigo)});
}

MFE_EXPORT const char* ConfigurarInterfaceDeRede(std::int32_t numeroSessao, const char* codigoDeAtivacao,
                                                 const char* dadosConfiguracao) {
    // ConfigurarInterfaceDeRede and its MFE variant take the same arguments but map to different
    // functions.
    return run(Function::ConfigurarInterfaceDeRede, numeroSessao,
               {text(codigoDeAtivacao), text(dadosConfiguracao)});
}

MFE_EXPORT const char* ConfigurarInterfaceDeRedeMFE(std::int32_t numeroSessao, const char* codigoDeAtivacao,
                                                    const char* dadosConfiguracao) {
    return run(Function::ConfigurarInterfaceDeRedeMFE, numeroSessao,
               {text(codigoDeAtivacao), text(dadosConfiguracao)});
}

MFE_EXPORT const char* ConsultarStatusOperacionalMFE(std::int32_t numeroSessao,
                                                     const char* codigoDeAtivacao) {
    return run(Function::ConsultarStatusOperacionalMFE, numeroSessao, {text(codigoDeAtivacao)});
}

MFE_EXPORT const char* ConsultarUltimaSessaoFiscal(std::int32_t numeroSessao, const char* codigoDeAtivacao) {
    return run(Function::ConsultarUltimaSessaoFiscal, numeroSessao, {text(codigoDeAtivacao)});
}
