// Activation, certificate, association, block, unblock, code change and software update.

#include "crypto.h"
#include "functions.h"
#include "text_utils.h"

namespace mfe_emu::detail {

namespace {

constexpr std::size_t kSignatureLength = 344;

// A certificate request in PEM for the device's key, Base64-encoded as the device hands it over.
std::string makeCsr(Context& c) {
    // c.identity() makes the device key now if there is none, so the first CSR also creates the
    // key that comunicarCertificado later checks certificates against.
    return base64::encode(
        crypto::certificateRequest(c.identity().key, c.state.serialNumber, c.state.taxpayerCnpj));
}

// Checks only the alphabet. Padding position and length are not checked here; the length is
// checked separately against kSignatureLength. An empty string is rejected.
bool isBase64Text(const std::string& s) {
    if (s.empty()) return false;
    for (const char ch : s) {
        const bool ok = (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z') || (ch >= '0' && ch <= '9') ||
                        ch == '+' || ch == '/' || ch == '=';
        if (!ok) return false;
    }
    return true;
}

}  // namespace

// Reads its arguments as sub-command, activation code, taxpayer CNPJ and UF code. Sub-command 3 is
// handled before the ceased-use and already-activated checks, because a renewal needs a device
// that is already activated. Sub-commands 1 and 2 go through the checks in order: ceased use,
// already activated, sub-command, code shape, CNPJ and UF.
std::string ativarSAT(Context& c) {
    const int subComando = c.integer(0);
    const std::string code = c.text(1);
    const std::string cnpj = text::trim(c.text(2));
    const int cUF = c.integer(3);
    DeviceState& s = c.state;

    // Renewal leaves the state untouched apart from the key that identity() may create. It appends
    // the CSR as an extra field after the five-field answer.
    if (subComando == 3) {  // renewal of an ICP-Brasil certificate
        if (!s.activated) return reply5(c, "04099", "SAT ainda nao ativado");
        if (!s.activationCodeIs(code)) return reply5(c, "04099", "Codigo de ativacao invalido");
        c.log("Renovação do certificado ICP-Brasil: CSR gerado");
        return reply5(c, "04006", "CSR ICP-BRASIL criado com sucesso") + "|" + makeCsr(c);
    }
    if (s.blockState == kBlockedForDeactivation) return reply5(c, "04004", "SAT com uso cessado");
    if (s.activated) return reply5(c, "04003", "SAT ja ativado");
    if (subComando != 1 && subComando != 2) return reply5(c, "04099", "Subcomando invalido");
    if (!codeShapeOk(code))
        return reply5(c, "04099", "Codigo de ativacao fora do padrao (de 8 a 32 caracteres)");
    if (!text::isCnpj(cnpj)) {
        c.log("Ativação recusada: CNPJ inválido " + cnpj, true);
        return reply5(c, "04002", "SEFAZ nao reconhece este SAT (CNPJ invalido)");
    }
    if (text::ufAbbreviation(cUF).empty()) return reply5(c, "04099", "Codigo da UF invalido");

    // These fields are written before the sub-command branch, so sub-command 2 also stores the
    // code, CNPJ and UF even though the device stays not activated.
    s.setActivationCode(code);
    s.taxpayerCnpj = cnpj;
    s.cUF = cUF;
    s.activationDate = c.date();
    s.lastContact = c.timestamp();
    // The ICP-Brasil path ends half-way. awaitingCertificate lets comunicarCertificado accept the
    // code and finish activation, while activated stays false. blockState is not reset on this
    // path.
    if (subComando == 2) {
        s.awaitingCertificate = true;
        c.log("CSR ICP-Brasil criado; aguardando o certificado do contribuinte");
        return reply5(c, "04006", "CSR ICP-BRASIL criado com sucesso") + "|" + makeCsr(c);
    }
    // Only sub-command 1 activates directly. It also clears any pending certificate wait and
    // unblocks the device.
    s.activated = true;
    s.awaitingCertificate = false;
    s.blockState = kUnblocked;
    c.log("Ativação concluída: CNPJ " + cnpj + ", UF " + text::ufAbbreviation(cUF) +
          ", certificado AC-SEFAZ emitido");
    return reply5(c, "04000", "Ativado corretamente") + "|" + makeCsr(c);
}

// Reads its arguments as activation code and certificate. This is the second half of an activation
// begun with sub-command 2, and it also accepts an already activated device. The code is compared
// directly with the one stored by ativarSAT.
std::string comunicarCertificado(Context& c) {
    const std::string code = c.text(0);
    const std::string certificate = text::trim(c.text(1));
    DeviceState& s = c.state;
    if (!s.activated && !s.awaitingCertificate) return reply5(c, "05099", "SAT ainda nao ativado");
    if (!s.activationCodeIs(code)) return reply5(c, "05001", "Codigo de ativacao invalido");
    // Only a certificate for the key of the device's own request is taken.
    const std::string issued = crypto::certificateForKey(certificate, c.identity().key);
    // An empty result from certificateForKey is the rejection signal. The stored certificate is
    // left as it was.
    if (issued.empty()) {
        c.log("Certificado ICP-Brasil recusado: nao corresponde a chave do equipamento", true);
        return reply5(c, "05003", "Certificado invalido");
    }
    s.deviceCertificate = issued;
    s.activated = true;
    s.awaitingCertificate = false;
    s.lastContact = c.timestamp();
    c.log("Certificado ICP-Brasil instalado; equipamento ativado");
    return reply5(c, "05000", "Certificado transmitido com sucesso");
}

// The second argument is 28 characters: the software house CNPJ followed by the taxpayer CNPJ. The
// second CNPJ must equal the one stored at activation. A homologation pair skips the length and
// alphabet test on the signature. A later call overwrites an earlier association.
std::string associarAssinatura(Context& c) {
    const std::string code = c.text(0);
    const std::string cnpjValue = text::trim(c.text(1));
    const std::string signature = text::trim(c.text(2));
    DeviceState& s = c.state;
    // The sixth field stays "0000" in every answer here.
    if (!codeAccepted(c, code)) return reply6(c, "13001", "0000", "Codigo de ativacao invalido");
    if (cnpjValue.size() != 28 || !text::isCnpj(cnpjValue.substr(0, 14)) ||
        !text::isCnpj(cnpjValue.substr(14)))
        return reply6(c, "13004", "0000", "Erro de validacao do conteudo");
    if (cnpjValue.substr(14) != s.taxpayerCnpj)
        return reply6(c, "13007", "0000", "CNPJ do contribuinte difere daquele da parametrizacao de uso");
    const bool homologation = isHomologationPair(s, cnpjValue.substr(0, 14), signature);
    if (!homologation && (signature.size() != kSignatureLength || !isBase64Text(signature)))
        return reply6(c, "13003", "0000", "Assinatura fora do padrao informado");
    s.associated = true;
    s.softwareHouseCnpj = cnpjValue.substr(0, 14);
    s.signature = signature;
    s.lastContact = c.timestamp();
    c.log("Aplicativo comercial associado: software house " + s.softwareHouseCnpj +
          (homologation ? " (assinatura de homologação)" : ""));
    return reply6(c, "13000", "0000", "Assinatura do AC registrada");
}

// Blocking is only allowed from kUnblocked. Any other block state, including SEFAZ blocks, gets
// 16002.
std::string bloquearSAT(Context& c) {
    if (!codeAccepted(c, c.text(0))) return reply5(c, "16001", "Codigo de ativacao invalido");
    if (c.state.blockState != kUnblocked) return reply5(c, "16002", "Equipamento SAT ja esta bloqueado");
    c.state.blockState = kBlockedByTaxpayer;
    c.state.lastContact = c.timestamp();
    c.log("Equipamento bloqueado pelo contribuinte");
    return reply5(c, "16000", "Equipamento SAT bloqueado com sucesso");
}

std::string desbloquearSAT(Context& c) {
    if (!codeAccepted(c, c.text(0))) return reply5(c, "17001", "Codigo de ativacao invalido");
    switch (c.state.blockState) {
        case kUnblocked:
            return reply5(c, "17005", "SAT ja desbloqueado");
        case kBlockedBySefaz:
        case kBlockedForDeactivation:
            return reply5(c, "17003", "SAT bloqueado pela SEFAZ");
        // The default case covers the taxpayer and autonomous blocks and any other value. All of
        // them are unblocked below.
        default:
            break;
    }
    c.state.blockState = kUnblocked;
    c.state.lastContact = c.timestamp();
    c.log("Equipamento desbloqueado");
    return reply5(c, "17000", "Equipamento SAT desbloqueado com sucesso");
}

// Reads its arguments as current code, option, new code and confirmation. Option 1 authenticates
// with the activation code. Option 2 authenticates with the emergency code, and only on an
// activated device. Either way, the new code replaces the activation code. lastContact is not
// updated here.
std::string trocarCodigo(Context& c) {
    const std::string code = c.text(0);
    const int opcao = c.integer(1);
    const std::string novo = c.text(2);
    const std::string confirmacao = c.text(3);
    DeviceState& s = c.state;
    if (opcao == 1) {
        if (!codeAccepted(c, code)) return reply5(c, "18001", "Codigo de ativacao invalido");
    } else if (opcao == 2) {
        if (!s.activated || !s.emergencyCodeIs(code)) {
            c.log("Troca de código recusada: código de emergência incorreto", true);
            return reply5(c, "18002", "Codigo de ativacao de emergencia incorreto");
        }
    } else {
        return reply5(c, "18099", "Opcao invalida (1 codigo de ativacao, 2 codigo de emergencia)");
    }
    if (!codeShapeOk(novo)) return reply5(c, "18099", "Novo codigo fora do padrao (de 8 a 32 caracteres)");
    if (novo != confirmacao) return reply5(c, "18099", "Novo codigo e confirmacao diferentes");
    s.setActivationCode(novo);
    c.log(opcao == 2 ? "Código de ativação alterado com o código de emergência"
                     : "Código de ativação alterado");
    return reply5(c, "18000", "Codigo de ativacao alterado com sucesso");
}

// This does not change the software version. It only counts the call in updates and refreshes
// lastContact.
std::string atualizarSoftware(Context& c) {
    if (!codeAccepted(c, c.text(0))) return reply5(c, "14001", "Codigo de ativacao invalido");
    ++c.state.updates;
    c.state.lastContact = c.timestamp();
    c.log(std::string("Software básico verificado: versão ") + kSoftwareVersion + " já é a mais recente");
    return reply5(c, "14000", "Software atualizado com sucesso");
}

}  // namespace mfe_emu::detail
