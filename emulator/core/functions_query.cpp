// Device query, operational status in both layouts, session lookup and log extraction.

#include "crypto.h"
#include "functions.h"
#include "network.h"
#include "text_utils.h"

namespace mfe_emu::detail {

namespace {

// Forty-four zeros fill the key fields of the status while no CF-e has been issued.
const std::string kNoKey(44, '0');
const std::string kPowerOn = "Equipamento ligado";

// Status and logs are what a technician reads before activating, when the device has no code yet.
bool readAccess(const Context& c, const std::string& code) {
    // Once the device is activated, the normal code check applies. Before activation, any code is
    // accepted.
    return !c.state.activated || codeAccepted(c, code);
}

// Takes the last six characters of the serial. For example, the serial "900012345678" gives
// "345678", so the MAC is the prefix followed by "34:56:78". A serial shorter than six characters
// gives "00:00:00".
std::string macFromSerial(const std::string& serial, const char* prefix) {
    const std::string d = serial.size() >= 6 ? serial.substr(serial.size() - 6) : std::string("000000");
    return std::string(prefix) + d.substr(0, 2) + ":" + d.substr(2, 2) + ":" + d.substr(4, 2);
}

std::string memoryUsed(const DeviceState& s) {
    // Memory grows by 4 KBytes per CF-e number. For example, lastCfeNumber 10 gives "104 KBytes".
    // The figure drops again when the number wraps back to 1.
    return std::to_string(64 + s.lastCfeNumber * 4) + " KBytes";
}

// A date the device has not got yet is sent as zeros, as real devices do.
std::string orZeros(const std::string& date, std::size_t digits) {
    return date.empty() ? std::string(digits, '0') : date;
}

// The certificate's dates, or those set from outside in their place.
crypto::Validity certificateDates(Context& c) {
    // Each date is overridden independently, so setting only the end date keeps the certificate's
    // own start date.
    crypto::Validity validity = crypto::certificateValidity(c.identity().certificate);
    if (!c.state.certificateFrom.empty()) validity.from = c.state.certificateFrom;
    if (!c.state.certificateTo.empty()) validity.to = c.state.certificateTo;
    return validity;
}

// Fields 5 to 27, shared by both layouts.
// A device out of the factory already has its certificate, so the dates are there before activation.
std::vector<std::string> commonStatus(Context& c) {
    // The order of this list is the field order of the answer. The last key appears in two places,
    // and lastContact falls back to the current time when the device has never made contact.
    const crypto::Validity validity = certificateDates(c);
    const DeviceState& s = c.state;
    const network::Lan lan = network::currentLan(s);
    return {s.serialNumber,
            lan.type,
            lan.ip,
            macFromSerial(s.serialNumber, "00:1B:4F:"),
            lan.mask,
            lan.gateway,
            lan.dns1,
            lan.dns2,
            "CONECTADO",
            "ALTO",
            "4 GBytes",
            memoryUsed(s),
            c.timestamp(),
            kSoftwareVersion,
            kLayoutVersion,
            s.lastKey.empty() ? kNoKey : s.lastKey,
            s.firstKey.empty() ? kNoKey : s.firstKey,
            s.lastKey.empty() ? kNoKey : s.lastKey,
            orZeros(s.lastCfeTime, 14),
            s.lastContact.empty() ? c.timestamp() : s.lastContact,
            validity.from,
            validity.to,
            std::to_string(s.blockState)};
}

std::string join(const std::vector<std::string>& fields) {
    // Every field gets a leading separator, so the result can be appended directly after reply5.
    // An empty list gives an empty string.
    std::string out;
    for (const std::string& f : fields) out += "|" + f;
    return out;
}

std::string guessCarrier(const std::string& apn) {
    // Lowercases ASCII only, then returns the first name found as a substring, in the order claro,
    // tim, vivo, oi. For example, "timbrasil.br" gives "TIM". With no match, the result is
    // DESCONHECIDA.
    std::string lower;
    for (const char ch : apn) lower += static_cast<char>(ch >= 'A' && ch <= 'Z' ? ch - 'A' + 'a' : ch);
    for (const char* name : {"claro", "tim", "vivo", "oi"})
        if (lower.find(name) != std::string::npos) {
            std::string upper;
            for (const char* p = name; *p; ++p) upper += static_cast<char>(*p - 'a' + 'A');
            return upper;
        }
    return "DESCONHECIDA";
}

}  // namespace

// This answers without any code check or state change.
std::string consultarSAT(Context& c) {
    return reply5(c, "08000", "SAT em operacao");
}

std::string statusSat(Context& c) {
    if (!readAccess(c, c.text(0))) return reply5(c, "10001", "Codigo de ativacao invalido");
    return reply5(c, "10000", "Resposta com Sucesso") + join(commonStatus(c));
}

std::string statusMfe(Context& c) {
    if (!readAccess(c, c.text(0))) return reply5(c, "10001", "Codigo de ativacao invalido");
    const DeviceState& s = c.state;
    std::vector<std::string> fields = commonStatus(c);

    // channel starts as the current LAN interface type. The last GPR1 or GPRS config with
    // prioridade "0" replaces it. apn comes from the last GPR1 or GPRS config, whatever its
    // priority. Any non-empty APN turns the modem fields on.
    std::string channel = network::currentLan(s).interfaceType;
    std::string apn;
    for (const std::string& config : s.network) {
        const auto parsed = xml::parse(config);
        if (!parsed.root) continue;
        const std::string inter = text::trim(parsed.root->childText("tipoInter"));
        if (inter == "GPR1" || inter == "GPRS") {
            apn = text::trim(parsed.root->childText("APN"));
            if (text::trim(parsed.root->childText("prioridade")) == "0") channel = inter;
        }
    }
    const bool modem = !apn.empty();
    // The serial is used whole when it has at least nine characters. Otherwise nine zeros are
    // used. The same digits feed both the SIM number and the IMEI.
    const std::string digits = s.serialNumber.size() >= 9 ? s.serialNumber : std::string(9, '0');

    fields.push_back(std::to_string(s.environment));  // 28 ambiente
    fields.push_back(text::zeroPad(s.cUF, 2));        // 29 UF (IBGE)
    fields.push_back("3");                            // 30 bateria externa: alto
    fields.push_back("1");                            // 31 alimentação: fonte externa
    fields.push_back(channel);                        // 32 canal em uso
    for (int i = 0; i < 4; ++i) {                     // 33-36 configurações
        std::string config = s.network[i];
        // An empty first slot reports the factory configuration, so a device that was never
        // configured still shows one interface.
        if (i == 0 && config.empty()) config = network::factoryConfig();
        fields.push_back(config.empty() ? "NA" : network::escaped(config));
    }
    fields.push_back(modem ? guessCarrier(apn) : "NA");            // 37 operadora
    fields.push_back(modem ? "3G" : "NA");                         // 38 tecnologia
    fields.push_back(modem ? "8955" + digits + "0000012" : "NA");  // 39 SIMCARD 1
    fields.push_back(modem ? "5585999990000" : "NA");              // 40 assinante SIMCARD 1
    fields.push_back("");                                          // 41 SIMCARD 2
    fields.push_back("");                                          // 42 assinante SIMCARD 2
    fields.push_back("00000000000000");                            // 43 violação
    fields.push_back("00000000000000");                            // 44 impacto
    fields.push_back(macFromSerial(s.serialNumber, "00:1B:4F:"));  // 45 MAC Ethernet
    fields.push_back("00:00:00:00:00:00");                         // 46 MAC Wi-Fi: sem interface
    fields.push_back("35" + digits + "0000");                      // 47 IMEI
    fields.push_back("-3.731862,-38.526670");                      // 48 GPS
    fields.push_back(c.timestamp());                               // 49
    fields.push_back("15");                                        // 50
    fields.push_back("-3.7319,-38.5267");                          // 51 LBS
    fields.push_back(c.timestamp());                               // 52
    fields.push_back("500");                                       // 53
    fields.push_back("7");                                         // 54 satélites
    fields.push_back(modem ? "18" : "0");                          // 55 sinal celular
    fields.push_back("0");                                         // 56 redes Wi-Fi
    fields.push_back(std::to_string(s.pendingCfe));                // 57 cupons pendentes
    // The closing separator lets readers that take a field at the separator after it see field 57.
    return reply5(c, "10000", "Resposta com Sucesso") + join(fields) + "|";
}

// Reads its arguments as activation code and session number. The activation check comes before the
// code check. The answer is the stored answer of that session, returned exactly as stored.
std::string consultarNumeroSessao(Context& c) {
    const std::int32_t wanted = c.integer(1);
    if (!c.state.activated) return reply5(c, "11002", "SAT ainda nao ativado");
    if (!codeAccepted(c, c.text(0))) return reply5(c, "11001", "Codigo de ativacao invalido");
    if (const auto stored = c.db.sessionResponse(wanted)) return *stored;
    return reply5(c, "11003", "Sessao nao existe");
}

// The stored answer of the last sale or cancellation, whatever its outcome.
std::string consultarUltimaSessaoFiscal(Context& c) {
    if (!c.state.activated) return reply5(c, "19002", "SAT ainda nao ativado");
    if (!codeAccepted(c, c.text(0))) return reply5(c, "19001", "Codigo de ativacao invalido");
    // Zero means no fiscal session. enviarDadosVenda and cancelarUltimaVenda set lastFiscalSession
    // before their own checks, so a rejected attempt also becomes the last fiscal session.
    if (c.state.lastFiscalSession != 0)
        if (const auto stored = c.db.sessionResponse(c.state.lastFiscalSession)) return *stored;
    return reply5(c, "19003", "Nao existe sessao fiscal");
}

// Each call appends a diagnosis block and a SuperLog block to the stored log. The returned log
// therefore grows with every extraction. The power-on block is written only when no line with the
// kPowerOn text exists yet.
std::string extrairLogs(Context& c) {
    if (!readAccess(c, c.text(0))) return reply5(c, "15001", "Codigo de ativacao invalido");
    const DeviceState& s = c.state;
    bool poweredOn = false;
    for (const LogLine& line : c.db.log())
        if (line.text == kPowerOn) poweredOn = true;
    // A new or reset device has logged nothing of its start yet: its power-on record comes first.
    if (!poweredOn) {
        const network::Lan lan = network::currentLan(s);
        for (const std::string& line : std::vector<std::string>{
                 kPowerOn,
                 std::string("Carregando software básico ") + kSoftwareVersion,
                 "Integridade do software básico: verificada",
                 "Relógio interno: " + c.timestamp(),
                 "Memória de trabalho: 4 GBytes, verificada",
                 "Memória de CF-e: verificada",
                 "Módulo criptográfico: iniciado",
                 "Porta USB: conectada",
                 "Interface " + lan.interfaceType + ": enlace ativo, 100 Mbps",
                 "Interface " + lan.interfaceType + ": configuração " + lan.type,
                 "Interface " + lan.interfaceType + ": IP " + lan.ip,
                 "Bateria interna: carga completa",
                 "Alimentação: fonte externa",
                 "Aguardando comandos",
             })
            c.log(line);
    }
    c.log("Extração de log solicitada");

    // The device writes a diagnosis and its SuperLog block into the log before handing it over, so
    // the log keeps one block per extraction and the last one describes the device as it is now.
    const network::Lan lan = network::currentLan(s);
    int savedConfigs = 0;
    // Counts the non-empty slots of the four stored network configs.
    for (const std::string& config : s.network)
        if (!config.empty()) ++savedConfigs;
    const crypto::Validity validity = certificateDates(c);
    const std::string certificate = "válido de " + validity.from + " a " + validity.to;
    const std::vector<std::string> diagnosis = {
        "Diagnóstico: início",
        "Relógio: " + c.timestamp() + " (horário de Brasília)",
        "Temperatura interna: 41 C",
        "Bateria interna: ALTO",
        "Alimentação: FONTE EXTERNA",
        "Memória de trabalho: " + memoryUsed(s) + " de 4 GBytes",
        "Certificado digital: " + certificate,
        "Interface " + lan.interfaceType + ": " + lan.type + ", IP " + lan.ip + ", máscara " + lan.mask,
        "Gateway " + lan.gateway + ", DNS " + lan.dns1 +
            (lan.dns2.empty() ? std::string() : " / " + lan.dns2),
        "Configurações de rede gravadas: " + std::to_string(savedConfigs) + " de 4",
        "Última comunicação com a SEFAZ: " + (s.lastContact.empty() ? std::string("nenhuma") : s.lastContact),
        "CF-e emitidos: " + std::to_string(s.lastCfeNumber) +
            "; pendentes de envio: " + std::to_string(s.pendingCfe),
        "Sistema de arquivos: verificado, sem erros",
        "Módulo criptográfico: verificado, sem erros",
        "Diagnóstico: fim",
    };
    for (const std::string& line : diagnosis) c.log(line);

    // Indexed directly by blockState. Values outside 0 to 4 print "?" instead of reading past the
    // table.
    static const char* const kStates[] = {"DESBLOQUEADO", "BLOQUEIO SEFAZ", "BLOQUEIO CONTRIBUINTE",
                                          "BLOQUEIO AUTÔNOMO", "BLOQUEIO PARA DESATIVAÇÃO"};
    const std::vector<std::string> superLog = {
        "================= SuperLog KODRA ==================",
        "Número de série: " + s.serialNumber,
        std::string("Versão do software básico: ") + kSoftwareVersion + " (layout " + kLayoutVersion + ")",
        std::string("Situação: ") + (s.activated ? "ativado em " + s.activationDate : "não ativado"),
        "Contribuinte: CNPJ " + (s.taxpayerCnpj.empty() ? std::string("-") : s.taxpayerCnpj) + ", UF " +
            (s.cUF ? text::ufAbbreviation(s.cUF) + " (" + std::to_string(s.cUF) + ")" : std::string("-")),
        std::string("Aplicativo comercial: ") +
            (s.associated ? "associado, software house " + s.softwareHouseCnpj : "não associado"),
        std::string("Estado de operação: ") +
            (s.blockState >= 0 && s.blockState <= 4 ? kStates[s.blockState] : "?"),
        "Último CF-e: " + (s.lastKey.empty() ? std::string("nenhum")
                                             : text::zeroPad(s.lastCfeNumber, 6) + " chave " + s.lastKey),
        "Rede: " + lan.interfaceType + " " + lan.type + " IP " + lan.ip + ", comunicação com a SEFAZ normal",
        "Memória usada: " + memoryUsed(s) + " de 4 GBytes",
        "Extraído em: " + c.timestamp(),
        "===================================================",
    };
    for (const std::string& line : superLog) c.log(line);

    std::string log;
    // One line per log entry in the form when|SAT|kind|text. The whole text is Base64-encoded as
    // the sixth field.
    for (const LogLine& line : c.db.log()) log += line.when + "|SAT|" + line.kind + "|" + line.text + "\n";
    return reply5(c, "15000", "Transferencia completa") + "|" + base64::encode(log);
}

}  // namespace mfe_emu::detail
