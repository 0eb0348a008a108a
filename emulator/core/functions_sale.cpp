// Sale, cancellation of the last sale and the end-to-end test.

#include "access_key.h"
#include "cfe_builder.h"
#include "crypto.h"
#include "functions.h"
#include "text_utils.h"
#include "xml_tree.h"

namespace mfe_emu::detail {

namespace {

// 1500 × 1024 = 1,536,000 bytes. The check is made on the raw argument, before UTF-8 conversion
// and parsing.
constexpr std::size_t kMaxSaleBytes = 1500 * 1024;
// 30 × 60 = 1800 seconds, counted from lastSaleEpoch.
constexpr std::int64_t kCancelWindowSeconds = 30 * 60;
constexpr const char* kRejectionCccc = "1999";

// CF-e numbers run from 1 to 999999 and then wrap. For example, 0 gives 1, 41 gives 42 and 999999
// gives 1.
int nextNumber(const DeviceState& s) {
    return s.lastCfeNumber >= 999999 ? 1 : s.lastCfeNumber + 1;
}

// The 12-field answer of a sale or a cancellation.
std::string documentReply(const Context& c, const std::string& code, const std::string& message,
                          const cfe::Result& doc) {
    // The fields after the six of reply6 are the Base64 XML, the time, "CFe" plus the key, the
    // total, the customer and the QR signature.
    return reply6(c, code, "0000", message) + "|" + base64::encode(doc.xml) + "|" + c.timestamp() + "|CFe" +
           doc.key + "|" + doc.total + "|" + doc.customer + "|" + doc.qrSignature;
}

// Shared by sales and cancellations. firstKey is set only by the first document ever recorded. The
// lastSale fields are not touched here.
void recordDocument(Context& c, const cfe::Result& doc, int number) {
    DeviceState& s = c.state;
    s.lastCfeNumber = number;
    if (s.firstKey.empty()) s.firstKey = doc.key;
    s.lastKey = doc.key;
    s.lastCfeTime = c.timestamp();
    s.lastContact = c.timestamp();
}

std::string stripPrefix(std::string key) {
    key = text::trim(key);
    // Trims the key and removes only a leading "CFe". For example, " CFe3519…" becomes "3519…",
    // while a key without the prefix is returned unchanged.
    if (key.rfind("CFe", 0) == 0) key.erase(0, 3);
    return key;
}

}  // namespace

std::string enviarDadosVenda(Context& c) {
    const std::string code = c.text(0);
    const std::string data = c.text(1);
    DeviceState& s = c.state;
    // This is set before any check, so a sale rejected for any reason still becomes the last
    // fiscal session.
    s.lastFiscalSession = c.session;
    if (!s.activated) return reply6(c, "06002", "0000", "SAT ainda nao ativado");
    if (!codeAccepted(c, code)) return reply6(c, "06001", "0000", "Codigo de ativacao invalido");
    switch (s.blockState) {
        case kBlockedByTaxpayer:
            return reply6(c, "06006", "0000", "SAT bloqueado pelo contribuinte");
        case kBlockedBySefaz:
        case kBlockedForDeactivation:
            return reply6(c, "06007", "0000", "SAT bloqueado pela SEFAZ");
        case kBlockedAutonomous:
            return reply6(c, "06008", "0000", "SAT bloqueado por falta de comunicacao");
        default:
            break;
    }
    if (!s.associated) return reply6(c, "06003", "0000", "SAT nao vinculado ao AC");
    // An association made with the homologation signature ends with the test environment.
    if (s.signature == kHomologationSignature && !isHomologationPair(s, s.softwareHouseCnpj, s.signature)) {
        c.log("Venda rejeitada: assinatura de homologação fora do ambiente de testes", true);
        return reply6(c, "06004", "0000", "Vinculacao do AC nao confere");
    }
    // The size limit comes before parsing, so an oversized input is never parsed.
    if (data.size() > kMaxSaleBytes)
        return reply6(c, "06005", "0000", "Tamanho do CF-e-SAT superior a 1.500KB");

    const xml::ParseResult parsed = xml::parse(text::toUtf8(data));
    if (!parsed.root) {
        c.log("Venda rejeitada: XML mal formado (" + parsed.error + ")", true);
        return reply6(c, "06010", kRejectionCccc,
                      "Erro de validacao do conteudo: XML mal formado (" + parsed.error + ")");
    }
    const xml::Node* cfeNode = cfe::findCfe(*parsed.root);
    if (!cfeNode)
        return reply6(c, "06010", kRejectionCccc, "Erro de validacao do conteudo: elemento CFe ausente");
    if (const xml::Node* inf = cfeNode->child("infCFe")) {
        // The CNPJ and signAC are compared only when ide carries both. A sale without them passes
        // this check.
        if (const xml::Node* ide = inf->child("ide"); ide && ide->child("CNPJ") && ide->child("signAC")) {
            if (text::trim(ide->childText("CNPJ")) != s.softwareHouseCnpj ||
                text::trim(ide->childText("signAC")) != s.signature) {
                c.log("Venda rejeitada: vinculação do AC não confere", true);
                return reply6(c, "06004", "0000", "Vinculacao do AC nao confere");
            }
        }
    }

    // The number is only reserved here. recordDocument keeps it only when the build succeeds, so a
    // rejected sale does not use it up.
    const int number = nextNumber(s);
    const crypto::Identity identity = c.identity();
    const cfe::Result doc =
        cfe::buildSale(*cfeNode, {s, c.timestamp(), number, static_cast<int>(c.random(1000000)), identity});
    if (!doc.ok) {
        c.log("Venda rejeitada: " + doc.rejection, true);
        return reply6(c, "06010", kRejectionCccc, "Erro de validacao do conteudo: " + doc.rejection);
    }
    recordDocument(c, doc, number);
    // These fields identify the one sale that cancelarUltimaVenda may cancel. Each new sale
    // replaces them.
    s.lastSaleKey = doc.key;
    s.lastSaleXml = doc.xml;
    s.lastSaleTotal = doc.total;
    s.lastSaleEpoch = static_cast<std::int64_t>(c.now);
    c.log("CF-e " + text::zeroPad(number, 6) + " emitido: chave " + doc.key + ", valor R$ " + doc.total);
    return documentReply(c, "06000", "Emitido com sucesso + conteudo notas.", doc);
}

// Reads its arguments as activation code, key of the sale and cancellation XML. The key must be
// that of the last sale, and the cancellation must come within 1800 seconds of it. The XML root
// must be CFeCanc with an infCFe whose chCanc matches the key. The cancellation is built from the
// stored sale XML, not from the caller's copy.
std::string cancelarUltimaVenda(Context& c) {
    const std::string code = c.text(0);
    const std::string key = stripPrefix(c.text(1));
    const std::string data = c.text(2);
    DeviceState& s = c.state;
    s.lastFiscalSession = c.session;
    if (!codeAccepted(c, code)) return reply6(c, "07001", "0000", "Codigo de ativacao invalido");
    switch (s.blockState) {
        case kBlockedByTaxpayer:
            return reply6(c, "07003", "0000", "SAT bloqueado pelo contribuinte");
        case kBlockedBySefaz:
        case kBlockedForDeactivation:
            return reply6(c, "07004", "0000", "SAT bloqueado pela SEFAZ");
        case kBlockedAutonomous:
            return reply6(c, "07005", "0000", "SAT bloqueado por falta de comunicacao");
        default:
            break;
    }
    if (s.lastSaleKey.empty() || key != s.lastSaleKey) {
        c.log("Cancelamento recusado: a chave " + key + " não é a da última venda", true);
        return reply6(c, "07002", "0000", "Cupom invalido");
    }
    // This compares seconds. For a sale at time t, a cancellation at t+1800 is accepted and one at
    // t+1801 is rejected.
    if (static_cast<std::int64_t>(c.now) - s.lastSaleEpoch > kCancelWindowSeconds)
        return reply6(c, "07002", "0000", "Cupom invalido: prazo de 30 minutos para o cancelamento excedido");

    const xml::ParseResult parsed = xml::parse(text::toUtf8(data));
    if (!parsed.root)
        return reply6(c, "07007", kRejectionCccc,
                      "Erro de validacao do conteudo: XML mal formado (" + parsed.error + ")");
    const xml::Node* inf = parsed.root->name == "CFeCanc" ? parsed.root->child("infCFe") : nullptr;
    if (!inf)
        return reply6(c, "07007", kRejectionCccc,
                      "Erro de validacao do conteudo: elemento CFeCanc/infCFe ausente");
    const std::string* chCanc = inf->attribute("chCanc");
    if (!chCanc || stripPrefix(*chCanc) != key)
        return reply6(c, "07007", kRejectionCccc,
                      "Erro de validacao do conteudo: chCanc difere da chave informada");
    // ide is optional. When it is present, a missing CNPJ or signAC reads as empty and fails the
    // comparison.
    if (const xml::Node* ide = inf->child("ide")) {
        if (text::trim(ide->childText("CNPJ")) != s.softwareHouseCnpj ||
            text::trim(ide->childText("signAC")) != s.signature)
            return reply6(c, "07007", kRejectionCccc,
                          "Erro de validacao do conteudo: vinculacao do AC nao confere");
    }

    const xml::ParseResult sale = xml::parse(s.lastSaleXml);
    if (!sale.root) return reply6(c, "07099", "0000", "Erro desconhecido: CF-e da venda ilegivel na memoria");
    // A cancellation takes the next CF-e number of its own.
    const int number = nextNumber(s);
    const crypto::Identity identity = c.identity();
    const cfe::Result doc = cfe::buildCancellation(
        *sale.root, *inf, {s, c.timestamp(), number, static_cast<int>(c.random(1000000)), identity});
    if (!doc.ok) return reply6(c, "07007", kRejectionCccc, "Erro de validacao do conteudo: " + doc.rejection);
    recordDocument(c, doc, number);
    c.log("CF-e de cancelamento " + text::zeroPad(number, 6) + " emitido: cancela a chave " + key);
    // Clearing the last sale means the same sale cannot be cancelled twice, and nothing can be
    // cancelled until the next sale.
    s.lastSaleKey.clear();
    s.lastSaleXml.clear();
    s.lastSaleTotal.clear();
    s.lastSaleEpoch = 0;
    return documentReply(c, "07000", "Cupom cancelado com sucesso + conteudo CF-eSAT cancelado.", doc);
}

// Unlike a sale, this requires no association and no size limit. It does not set
// lastFiscalSession, and it accepts only an unblocked device.
std::string testeFimAFim(Context& c) {
    const std::string code = c.text(0);
    const std::string data = c.text(1);
    DeviceState& s = c.state;
    if (!s.activated) return reply5(c, "09002", "SAT ainda nao ativado");
    if (!codeAccepted(c, code)) return reply5(c, "09001", "Codigo de ativacao invalido");
    if (s.blockState != kUnblocked) return reply5(c, "09099", "SAT bloqueado");

    const xml::ParseResult parsed = xml::parse(text::toUtf8(data));
    if (!parsed.root)
        return reply5(c, "09099", "Erro de validacao do conteudo: XML mal formado (" + parsed.error + ")");
    const xml::Node* cfeNode = cfe::findCfe(*parsed.root);
    if (!cfeNode) return reply5(c, "09099", "Erro de validacao do conteudo: elemento CFe ausente");
    // A test does not consume a CF-e number: it is signed with the next one and not kept.
    const int number = nextNumber(s);
    const crypto::Identity identity = c.identity();
    const cfe::Result doc =
        cfe::buildSale(*cfeNode, {s, c.timestamp(), number, static_cast<int>(c.random(1000000)), identity});
    if (!doc.ok) {
        c.log("Teste fim-a-fim rejeitado: " + doc.rejection, true);
        return reply5(c, "09099", "Erro de validacao do conteudo: " + doc.rejection);
    }
    s.lastContact = c.timestamp();
    c.log("Teste fim-a-fim concluído: CF-e de teste assinado e transmitido à SEFAZ");
    // The test answer carries the zero-padded number it was signed with, although that number
    // stays unused.
    return reply5(c, "09000", "Emitido com sucesso") + "|" + base64::encode(doc.xml) + "|" + c.timestamp() +
           "|" + text::zeroPad(number, 6) + "|CFe" + doc.key;
}

}  // namespace mfe_emu::detail
