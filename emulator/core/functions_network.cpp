// Network configuration: one interface (SAT) or up to four separated by "|" (MFE).

#include "functions.h"
#include "network.h"
#include "text_utils.h"
#include "xml_tree.h"

namespace mfe_emu::detail {

// A SAT takes the whole data string as one interface. An MFE splits it on '|' and drops blank
// parts. Every config is parsed and checked before anything is stored, so one bad config leaves
// the stored network unchanged. An example of an accepted input is two non-blank parts, which fill
// slots 0 and 1 and clear slots 2 and 3.
std::string configurarRede(Context& c, bool mfe) {
    const std::string code = c.text(0);
    const std::string data = c.text(1);
    DeviceState& s = c.state;
    // Before activation there is no code to compare: the network must be set up to activate.
    if (s.activated && !codeAccepted(c, code)) return reply5(c, "12001", "Codigo de ativacao invalido");

    std::vector<std::string> configs;
    for (const std::string& part : mfe ? text::split(data, '|') : std::vector<std::string>{data}) {
        std::string trimmed = text::trim(part);
        if (!trimmed.empty()) configs.push_back(text::toUtf8(trimmed));
    }
    // This runs after trimming, so "| |" counts as zero configs.
    if (configs.empty() || configs.size() > 4) {
        c.log("Configuração de rede recusada: nenhuma configuração ou mais de quatro", true);
        return reply5(c, "12002", "Dados fora do padrao a ser informado");
    }
    for (const std::string& config : configs) {
        const xml::ParseResult parsed = xml::parse(config);
        const std::string problem =
            parsed.root ? network::check(*parsed.root, mfe) : "XML mal formado (" + parsed.error + ")";
        if (!problem.empty()) {
            c.log("Configuração de rede recusada: " + problem, true);
            return reply5(c, "12002", "Dados fora do padrao a ser informado: " + problem);
        }
    }
    // All four slots are rewritten. Slots past the number of configs given are emptied, and CR and
    // LF are stripped, so each stored config sits on one line.
    for (int i = 0; i < 4; ++i) {
        std::string stored =
            i < static_cast<int>(configs.size()) ? configs[static_cast<std::size_t>(i)] : std::string();
        std::string flat;
        for (const char ch : stored)
            if (ch != '\r' && ch != '\n') flat += ch;
        s.network[i] = flat;
    }
    const network::Lan lan = network::currentLan(s);
    c.log("Rede configurada: " + lan.interfaceType + " " + lan.type +
          (lan.type == "IPFIX" ? " " + lan.ip : "") +
          (configs.size() > 1 ? " e mais " + std::to_string(configs.size() - 1) + " interface(s)" : ""));
    return reply5(c, "12000", "Rede configurada com sucesso");
}

}  // namespace mfe_emu::detail
