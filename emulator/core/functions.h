#pragma once

// Shared pieces of the device commands (emulator internals).

#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

#include "crypto.h"
#include "database.h"
#include "emulator.h"
#include "state.h"

namespace mfe_emu::detail {

struct Context {
    Database& db;
    DeviceState& state;
    std::int32_t session;
    std::time_t now;
    const std::vector<Arg>& args;

    std::string text(std::size_t index) const;
    std::int32_t integer(std::size_t index) const;
    std::string timestamp() const;  // AAAAMMDDhhmmss
    std::string date() const;       // AAAAMMDD
    void log(const std::string& text, bool error = false) const;
    std::uint32_t random(std::uint32_t range) const;
    // The device's key and certificate, made now when it has none yet.
    crypto::Identity identity();
};

// "session|code|message|cod|mensagemSEFAZ" and the longer layouts built on it.
std::string sessionField(std::int32_t session);
std::string reply5(const Context& c, const std::string& code, const std::string& message);
std::string reply6(const Context& c, const std::string& code, const std::string& cccc,
                   const std::string& message);

// The activation code check every protected command starts with; fills the answer on failure.
bool codeAccepted(const Context& c, const std::string& code);

std::string ativarSAT(Context& c);
std::string comunicarCertificado(Context& c);
std::string associarAssinatura(Context& c);
std::string bloquearSAT(Context& c);
std::string desbloquearSAT(Context& c);
std::string trocarCodigo(Context& c);
std::string atualizarSoftware(Context& c);

std::string enviarDadosVenda(Context& c);
std::string cancelarUltimaVenda(Context& c);
std::string testeFimAFim(Context& c);

std::string consultarSAT(Context& c);
std::string statusSat(Context& c);
std::string statusMfe(Context& c);
std::string consultarNumeroSessao(Context& c);
std::string consultarUltimaSessaoFiscal(Context& c);
std::string extrairLogs(Context& c);

std::string configurarRede(Context& c, bool mfe);

}  // namespace mfe_emu::detail
