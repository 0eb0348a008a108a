// mfe-emulador: shows the emulated MFE, returns it to factory state, sets its emergency code and
// switches fault modes.

#include <cstdlib>
#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include "emulator.h"
#include "network.h"
#include "state.h"

namespace {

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
           "  emergencia <código>  troca o código de emergência (de 8 a 32 caracteres)\n"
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

void showState(mfe_emu::Emulator& emulator) {
    const mfe_emu::DeviceState s = emulator.state();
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
    if (const char* factoryCode = std::getenv(mfe_emu::kEmergencyCodeVariable);  // NOLINT
        factoryCode && *factoryCode && !mfe_emu::codeShapeOk(factoryCode))
        std::cout << "  (" << mfe_emu::kEmergencyCodeVariable << " ignorada: use de 8 a 32 caracteres)\n";
    std::cout << "Associado ao AC ....... " << yesNo(s.associated);
    if (s.associated) std::cout << " (software house " << s.softwareHouseCnpj << ")";
    std::cout << "\n"
              << "Bloqueio .............. " << s.blockState << " "
              << (s.blockState >= 0 && s.blockState <= 4 ? kBlock[s.blockState] : "?") << "\n"
              << "Último nCFe ........... " << s.lastCfeNumber << "\n"
              << "Última chave .......... " << (s.lastKey.empty() ? "-" : s.lastKey) << "\n"
              << "Venda cancelável ...... " << (s.lastSaleKey.empty() ? "-" : s.lastSaleKey) << "\n";
    for (int i = 0; i < 4; ++i)
        if (!s.network[i].empty())
            std::cout << "Rede " << i + 1 << " ................ "
                      << mfe_emu::network::withoutSecrets(s.network[i]) << "\n";
    std::cout << "Modo de falha ......... " << mfe_emu::faultName(s.fault) << ", atraso " << s.delayMs
              << " ms\n";
    if (const char* overridden = std::getenv("MFE_EMULADOR_FALHA"); overridden && *overridden)  // NOLINT
        std::cout << "  (MFE_EMULADOR_FALHA=" << overridden << " sobrepõe o modo gravado)\n";
}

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

int main(int argc, char* argv[]) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string database = mfe_emu::defaultDatabasePath();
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
        return args.empty() ? 2 : 0;
    }
    const std::string& command = args[0];
    try {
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
            emulator.setFault(fault, emulator.state().delayMs);
            std::cout << "Modo de falha: " << mfe_emu::faultName(fault) << "\n";
        } else if (command == "atraso" && args.size() == 2) {
            int ms = 0;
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
        } else if (command == "certificado") {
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
