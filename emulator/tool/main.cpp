// mfe-emulador: shows the emulated MFE, returns it to factory state, prepares it for a first use,
// sets its emergency code and the values its status reports, and switches fault modes.

#include <cstdlib>
#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include "crypto.h"
#include "emulator.h"
#include "network.h"
#include "state.h"
#include "text_utils.h"

namespace {

// Used when "preparar" is given no code. It is the only activation code the output ever echoes
// back.
constexpr const char* kDefaultActivationCode = "12345678";

// Writes to the stream it is given: stdout when help is asked for, stderr when a command or its
// arguments are not recognised.
void usage(std::ostream& out) {
    out << "Uso: mfe-emulador [--db arquivo] <comando>\n"
           "\n"
           "Comandos:\n"
           "  estado               mostra o estado do MFE emulado\n"
           "  fabrica              volta ao estado de fábrica (não ativado, sem associação, log vazio,\n"
           "                       chave e certificado novos)\n"
           "  falha <modo>         modo de falha: nenhuma, ocupado, mudo, truncada, malformada\n"
           "  atraso <ms>          espera antes de cada resposta (0 desliga)\n"
           "  bloqueio <0-4>       estado de bloqueio: 0 desbloqueado, 1 SEFAZ, 2 contribuinte,\n"
           "                       3 autônomo, 4 para desativação\n"
           "  preparar [código]    ativa e associa o MFE emulado para o primeiro uso (código de\n"
           "                       ativação padrão \""
        << kDefaultActivationCode
        << "\"); o que já estiver feito\n"
           "                       fica como está\n"
           "  emergencia <código>  troca o código de emergência (de 8 a 32 caracteres)\n"
           "  pendentes <n>        CF-e pendentes de envio que o status mostra\n"
           "  transmissao <data>   horário da última transmissão (AAAAMMDDhhmmss, ou nunca)\n"
           "  validade <emissão> <vencimento>\n"
           "                       datas do certificado que os status mostram (AAAAMMDD), ou\n"
           "                       validade original para as do próprio certificado\n"
           "  ambiente <nome>      testes ou producao\n"
           "  log                  mostra o log do equipamento\n"
           "  certificado          mostra o certificado (PEM) que confere as assinaturas do MFE\n"
           "  ajuda                mostra esta ajuda\n"
           "\n"
           "O banco de dados é MFE_EMULADOR_DB quando definido; senão "
        << mfe_emu::defaultDatabasePath()
        << ".\n"
           "MFE_EMULADOR_FALHA (por exemplo \"ocupado\" ou \"atraso=500,truncada\") sobrepõe o modo "
           "gravado.\n"
           "MFE_EMULADOR_CODIGO_EMERGENCIA é o código de emergência de fábrica (padrão \""
        << mfe_emu::kDefaultEmergencyCode
        << "\"), usado quando o equipamento\n"
           "é criado ou volta ao estado de fábrica. Os códigos ficam guardados só como hash.\n";
}

const char* yesNo(bool value) {
    return value ? "sim" : "não";
}

// Prints one snapshot of the state. The activation date, CNPJ and UF appear only once the device
// is activated or awaiting its certificate.
void showState(mfe_emu::Emulator& emulator) {
    const mfe_emu::DeviceState s = emulator.state();
    // Indexed by blockState, from 0 to 4. The print below checks that range first and shows "?"
    // for any other value.
    static const char* const kBlock[] = {"desbloqueado", "bloqueado pela SEFAZ",
                                         "bloqueado pelo contribuinte", "bloqueio autônomo",
                                         "bloqueado para desativação"};
    std::cout << "Banco de dados ........ " << emulator.databasePath() << "\n"
              << "Número de série ....... " << s.serialNumber << "\n"
              << "Versão do SB .......... " << mfe_emu::kSoftwareVersion << "\n"
              << "Ativado ............... " << yesNo(s.activated)
              << (s.awaitingCertificate ? " (aguardando certificado ICP-Brasil)" : "") << "\n";
    if (s.activated || s.awaitingCertificate) {
        std::cout << "Data da ativação ...... " << s.activationDate << "\n"
                  << "CNPJ do contribuinte .. " << s.taxpayerCnpj << "\n"
                  << "UF (IBGE) ............. " << s.cUF << "\n";
    }
    // The codes themselves are never shown: the state keeps only their hashes anyway.
    std::cout << "Código de emergência .. " << (s.emergencyCodeChanged ? "alterado" : "padrão de fábrica")
              << " (guardado só como hash)\n";
    // A factory code variable that is set, not empty and of the wrong shape is reported as
    // ignored. An unset or empty variable prints nothing.
    if (const char* factoryCode = std::getenv(mfe_emu::kEmergencyCodeVariable);  // NOLINT
        factoryCode && *factoryCode && !mfe_emu::codeShapeOk(factoryCode))
        std::cout << "  (" << mfe_emu::kEmergencyCodeVariable << " ignorada: use de 8 a 32 caracteres)\n";
    std::cout << "Associado ao AC ....... " << yesNo(s.associated);
    if (s.associated)
        std::cout << " (software house " << s.softwareHouseCnpj
                  << (s.signature == mfe_emu::kHomologationSignature ? ", assinatura de homologação" : "")
                  << ")";
    std::cout << "\n"
              << "Bloqueio .............. " << s.blockState << " "
              << (s.blockState >= 0 && s.blockState <= 4 ? kBlock[s.blockState] : "?") << "\n"
              << "Último nCFe ........... " << s.lastCfeNumber << "\n"
              << "Última chave .......... " << (s.lastKey.empty() ? "-" : s.lastKey) << "\n"
              << "Venda cancelável ...... " << (s.lastSaleKey.empty() ? "-" : s.lastSaleKey) << "\n";
    // Four network slots, numbered 1 to 4 in the output. Empty slots are skipped, and each shown
    // one passes through withoutSecrets first.
    for (int i = 0; i < 4; ++i)
        if (!s.network[i].empty())
            std::cout << "Rede " << i + 1 << " ................ "
                      << mfe_emu::network::withoutSecrets(s.network[i]) << "\n";
    // Any environment value other than kProduction is printed as tests.
    std::cout << "Ambiente .............. "
              << (s.environment == mfe_emu::kProduction ? "produção (1)" : "testes (2)") << "\n"
              << "Última transmissão .... " << (s.lastCfeTime.empty() ? "nunca" : s.lastCfeTime) << "\n"
              << "CF-e pendentes ........ " << s.pendingCfe << "\n";
    // Dates set with "validade" take precedence over those read from the device certificate. When
    // neither exists, the line is left out.
    if (!s.certificateFrom.empty())
        std::cout << "Certificado ........... de " << s.certificateFrom << " a " << s.certificateTo
                  << " (definidas com mfe-emulador validade)\n";
    else if (!s.deviceCertificate.empty()) {
        const mfe_emu::crypto::Validity validity = mfe_emu::crypto::certificateValidity(s.deviceCertificate);
        std::cout << "Certificado ........... de " << validity.from << " a " << validity.to << "\n";
    }
    std::cout << "Modo de falha ......... " << mfe_emu::faultName(s.fault) << ", atraso " << s.delayMs
              << " ms\n";
    if (const char* overridden = std::getenv("MFE_EMULADOR_FALHA"); overridden && *overridden)  // NOLINT
        std::cout << "  (MFE_EMULADOR_FALHA=" << overridden << " sobrepõe o modo gravado)\n";
}

// The device's answer as "code message"; the association's carries a CCCC field between them.
std::string answerText(const std::string& answer) {
    // Splits the answer on '|' and needs at least three fields. "s|1|texto" gives "1 texto". When
    // the third field is "0000" and a fourth exists, the message comes from the fourth, so
    // "s|1|0000|texto" also gives "1 texto".
    const std::vector<std::string> f = mfe_emu::text::split(answer, '|');
    if (f.size() < 3) return "sem resposta legível";
    const std::string& message = f[2] == "0000" && f.size() > 3 ? f[3] : f[2];
    return f[1] + " " + message;
}

// Checks the code's shape before touching the device and returns 2 when it fails.
// Emulator::prepare then does only the steps still missing. Each answer in the Preparation result
// is set only when that step was tried.
int prepare(mfe_emu::Emulator& emulator, const std::string& code) {
    if (!mfe_emu::codeShapeOk(code)) {
        std::cerr << "Código de ativação inválido: use de 8 a 32 caracteres\n";
        return 2;
    }
    // A code typed by the user is shown only as "informado", so it never reaches the output; the
    // default code is printed in quotes.
    const bool defaultCode = code == kDefaultActivationCode;
    const mfe_emu::Preparation done = emulator.prepare(code);
    // Read after prepare, so the CNPJ, UF and association printed below reflect the result.
    const mfe_emu::DeviceState s = emulator.state();
    std::cout << "MFE emulado: " << emulator.databasePath() << "\n";
    if (!done.activation) {
        std::cout << "Ativação: já ativado (CNPJ " << s.taxpayerCnpj << ", UF "
                  << mfe_emu::text::ufAbbreviation(s.cUF) << "); nada feito\n";
    } else {
        std::cout << "Ativação: " << answerText(*done.activation) << " (CNPJ "
                  << mfe_emu::kHomologationTaxpayer << ", UF "
                  << mfe_emu::text::ufAbbreviation(mfe_emu::kHomologationUf) << ", código de ativação "
                  << (defaultCode ? std::string("\"") + code + "\"" : std::string("informado")) << ")\n";
    }
    // Activation was tried but did not take, so the association is never reported and the status
    // is 1.
    if (done.activation && !s.activated) {
        std::cerr << "Não foi possível ativar o MFE emulado.\n";
        return 1;
    }
    if (!done.association) {
        std::cout << "Associação: já associado (software house " << s.softwareHouseCnpj
                  << (s.signature == mfe_emu::kHomologationSignature ? ", assinatura de homologação" : "")
                  << "); nada feito\n";
    } else {
        std::cout << "Associação: " << answerText(*done.association) << " (software house "
                  << mfe_emu::kHomologationSoftwareHouse << ", contribuinte " << s.taxpayerCnpj
                  << ", signAC \"" << mfe_emu::kHomologationSignature << "\")\n";
    }
    // The specific hint is printed only for an association answer containing the field "|13001|"
    // on a device that is activated but not associated. Every other failure gets the generic
    // message. Both return 1.
    if (!done.ready) {
        if (s.activated && !s.associated && done.association &&
            done.association->find("|13001|") != std::string::npos)
            std::cerr
                << "O MFE emulado já estava ativado com outro código: informe-o "
                   "(mfe-emulador preparar <código>) ou volte ao estado de fábrica (mfe-emulador fabrica).\n";
        else
            std::cerr << "Não foi possível associar o MFE emulado.\n";
        return 1;
    }
    std::cout << "Pronto: ativado e associado.\n";
    // Block state and fault mode are only warned about; preparation still counts as done and
    // returns 0.
    if (s.blockState != mfe_emu::kUnblocked)
        std::cout << "Atenção: o MFE emulado está bloqueado (mfe-emulador bloqueio 0 desbloqueia).\n";
    if (s.fault != mfe_emu::Fault::None)
        std::cout << "Atenção: modo de falha " << mfe_emu::faultName(s.fault)
                  << " ligado (mfe-emulador falha nenhuma desliga).\n";
    return 0;
}

// The whole text must be consumed: "12" gives true, while "12a" and "12 " give false. std::stoi
// throws on "abc" and on values outside int, and both become false. A leading blank or '+' is
// accepted.
bool parseInt(const std::string& text, int& value) {
    try {
        std::size_t used = 0;
        value = std::stoi(text, &used);
        return used == text.size();
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace

// Exit statuses are 0 for success, 2 for bad usage or a rejected argument, and 1 for a failed
// preparation or an exception.
int main(int argc, char* argv[]) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string database = mfe_emu::defaultDatabasePath();
    // "--db" is taken only as the first two arguments, before the command; elsewhere it is read as
    // an ordinary argument.
    if (args.size() >= 2 && args[0] == "--db") {
        database = args[1];
        args.erase(args.begin(), args.begin() + 2);
    }
    if (!args.empty() && (args[0] == "--version" || args[0] == "-v")) {
        std::cout << "mfe-emulador " << MFE_EMU_VERSION << "\n";
        return 0;
    }
    if (args.empty() || args[0] == "ajuda" || args[0] == "--help" || args[0] == "-h") {
        usage(std::cout);
        // With no arguments, the help goes out with status 2; when help is asked for, with 0.
        return args.empty() ? 2 : 0;
    }
    const std::string& command = args[0];
    try {
        // Opened inside the try, so an exception from opening the database or from any command
        // ends with "Erro:" and status 1.
        mfe_emu::Emulator emulator(database);
        if (command == "estado") {
            showState(emulator);
        } else if (command == "fabrica" || command == "reset") {
            emulator.factoryReset();
            std::cout << "MFE emulado de volta ao estado de fábrica (não ativado).\n";
        } else if (command == "falha" && args.size() == 2) {
            mfe_emu::Fault fault;
            if (!mfe_emu::faultFromName(args[1], fault)) {
                std::cerr << "Modo de falha desconhecido: " << args[1]
                          << " (use nenhuma, ocupado, mudo, truncada ou malformada)\n";
                return 2;
            }
            // Fault and delay are stored together. Each command passes the current value of the
            // other, so it changes only its own.
            emulator.setFault(fault, emulator.state().delayMs);
            std::cout << "Modo de falha: " << mfe_emu::faultName(fault) << "\n";
        } else if (command == "atraso" && args.size() == 2) {
            int ms = 0;
            // Any value from 0 to 600000 ms is accepted, and 0 turns the delay off.
            if (!parseInt(args[1], ms) || ms < 0 || ms > 600000) {
                std::cerr << "Atraso inválido: " << args[1] << " (milissegundos, de 0 a 600000)\n";
                return 2;
            }
            emulator.setFault(emulator.state().fault, ms);
            std::cout << "Atraso antes de cada resposta: " << ms << " ms\n";
        } else if (command == "bloqueio" && args.size() == 2) {
            int value = 0;
            if (!parseInt(args[1], value) || value < 0 || value > 4) {
                std::cerr << "Estado de bloqueio inválido: " << args[1] << " (de 0 a 4)\n";
                return 2;
            }
            emulator.setBlockState(value);
            std::cout << "Estado de bloqueio: " << value << "\n";
        } else if (command == "emergencia" && args.size() == 2) {
            if (!emulator.setEmergencyCode(args[1])) {
                std::cerr << "Código de emergência inválido: use de 8 a 32 caracteres\n";
                return 2;
            }
            std::cout << "Código de emergência trocado.\n";
        } else if (command == "preparar" && args.size() <= 2) {
            return prepare(emulator, args.size() == 2 ? args[1] : std::string(kDefaultActivationCode));
        } else if (command == "pendentes" && args.size() == 2) {
            int count = 0;
            // A count that is not a whole integer, or that setPendingCfe refuses, gets the same
            // message and status 2.
            if (!parseInt(args[1], count) || !emulator.setPendingCfe(count)) {
                std::cerr << "Quantidade inválida: " << args[1] << " (um número inteiro, 0 ou mais)\n";
                return 2;
            }
            std::cout << "CF-e pendentes de envio: " << count << "\n";
        } else if (command == "transmissao" && args.size() == 2) {
            // "nunca" becomes an empty time, which showState prints as "nunca".
            const std::string when = args[1] == "nunca" ? std::string() : args[1];
            if (!emulator.setLastTransmission(when)) {
                std::cerr << "Data e hora inválidas: " << args[1] << " (AAAAMMDDhhmmss, ou nunca)\n";
                return 2;
            }
            std::cout << "Última transmissão: " << (when.empty() ? "nunca" : when) << "\n";
        } else if (command == "validade" && args.size() == 2 && args[1] == "original") {
            emulator.setCertificateDates({}, {});
            std::cout << "Datas do certificado: as do próprio certificado\n";
        } else if (command == "validade" && args.size() == 3) {
            if (!emulator.setCertificateDates(args[1], args[2])) {
                std::cerr << "Datas inválidas: " << args[1] << " " << args[2]
                          << " (AAAAMMDD de emissão e de vencimento, a emissão antes)\n";
                return 2;
            }
            std::cout << "Datas do certificado: de " << args[1] << " a " << args[2] << "\n";
        } else if (command == "ambiente" && args.size() == 2 &&
                   (args[1] == "testes" || args[1] == "producao")) {
            emulator.setEnvironment(args[1] == "testes" ? mfe_emu::kTests : mfe_emu::kProduction);
            std::cout << "Ambiente: " << args[1] << "\n";
        } else if (command == "certificado") {
            // Printed exactly as returned, with no newline added.
            std::cout << emulator.certificate();
        } else if (command == "log") {
            for (const std::string& line : emulator.logLines()) std::cout << line << "\n";
        } else {
            usage(std::cerr);
            return 2;
        }
    } catch (const std::exception& e) {
        std::cerr << "Erro: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
