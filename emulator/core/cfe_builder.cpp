/*
 * Turns the commercial application's sale layout into the signed CF-e and builds the cancellation
 * of a stored sale. Internal helpers throw Rejection with the message to report. buildSale and
 * buildCancellation catch it and turn it into a Result with ok false. The sale path checks the
 * header, issuer, customer, items and payments in that order, and recomputes item values, taxes
 * and totals as int64 cents so sums stay exact. It then derives the access key and the QR
 * signature, assembles a fresh tree and signs infCFe enveloped.
 */
#include "cfe_builder.h"

#include <cmath>
#include <cstdint>
#include <optional>
#include <vector>

#include "access_key.h"
#include "crypto.h"
#include "text_utils.h"
#include "xml_signature.h"

namespace mfe_emu::cfe {

namespace {

using xml::Node;

// Thrown by the checks below and caught only by the public builders, so the first failed check
// ends the build with its message.
struct Rejection {
    std::string message;
};

// Returns the trimmed text of a mandatory child; `where` only names the path in the message. An
// element that is present but empty passes here, so callers check emptiness themselves.
std::string required(const Node& parent, const char* name, const std::string& where) {
    const Node* n = parent.child(name);
    if (!n) throw Rejection{"Rejeicao: elemento " + where + "/" + name + " ausente"};
    return text::trim(n->text);
}

const Node& requiredNode(const Node& parent, const char* name, const std::string& where) {
    const Node* n = parent.child(name);
    if (!n) throw Rejection{"Rejeicao: elemento " + where + "/" + name + " ausente"};
    return *n;
}

// A parse failure becomes a rejection that names the field and the raw value.
double decimal(const std::string& value, const std::string& what) {
    const auto parsed = text::parseDecimal(value);
    if (!parsed) throw Rejection{"Rejeicao: valor invalido em " + what + " (" + value + ")"};
    return *parsed;
}

// An absent element counts as zero cents instead of a rejection.
std::int64_t optionalCents(const Node& parent, const char* name, const std::string& where) {
    const Node* n = parent.child(name);
    if (!n) return 0;
    return text::toCents(decimal(text::trim(n->text), where + "/" + name));
}

// Renders ten-thousandths with four decimals, e.g. 12500 becomes "1.2500".
std::string formatQuantity(std::int64_t tenThousandths) {
    return std::to_string(tenThousandths / 10000) + "." + text::zeroPad(tenThousandths % 10000, 4);
}

// Fixed-point parse with the given number of decimals: 4 for qCom, 3 for vUnCom. A failure rejects
// like decimal does.
std::int64_t scaled(const std::string& value, int decimals, const std::string& what) {
    const auto parsed = text::parseScaled(value, decimals);
    if (!parsed) throw Rejection{"Rejeicao: valor invalido em " + what + " (" + value + ")"};
    return *parsed;
}

// qCom x vUnCom in cents: "T" truncates, "A" rounds half up.
std::int64_t productValue(std::int64_t qComTenThousandths, std::int64_t vUnComThousandths, bool truncate) {
    // Ten-thousandths times thousandths gives units of 10^-7, and a cent is 10^5 of them. Example:
    // qCom 15000 times vUnCom 999 is 14985000, which truncates to 149 cents and rounds to 150.
    const std::int64_t product = qComTenThousandths * vUnComThousandths;  // in units of 10^-7
    constexpr std::int64_t kPerCent = 100000;
    return truncate ? product / kPerCent : (product + kPerCent / 2) / kPerCent;
}

// The document with its declaration and the device's signature over infCFe.
std::string signedDocument(const Node& root, const std::string& id, const Emission& e) {
    // The whole tree is serialized first; signEnveloped then signs the element carrying `id` with
    // the device identity.
    return xml::signEnveloped(xml::serializeDocument(root), id, e.identity);
}

// r.key, r.total and r.customer must already be set because they enter the signed data. The raw
// signature is Base64-encoded for assinaturaQRCODE.
std::string qrSignature(const Emission& e, const Result& r, const std::string& signAC) {
    return base64::encode(
        crypto::signSha256(e.identity.key, qrCodeData(r.key, e.timestamp, r.total, r.customer, signAC)));
}

// Builds the output ide shared by sale and cancellation. dEmi and hEmi are split from the 14-digit
// timestamp, and cDV is the key's 44th digit, so the key must be complete first.
Node ideFor(const Emission& e, const std::string& key, const std::string& shCnpj, const std::string& signAC,
            const std::string& qr, const std::string& till) {
    Node ide{"ide", {}, {}, {}};
    ide.add("cUF", text::zeroPad(e.state.cUF, 2));
    ide.add("cNF", text::zeroPad(e.cNF, 6));
    ide.add("mod", "59");
    ide.add("nserieSAT", e.state.serialNumber);
    ide.add("nCFe", text::zeroPad(e.nCFe, 6));
    ide.add("dEmi", e.timestamp.substr(0, 8));
    ide.add("hEmi", e.timestamp.substr(8, 6));
    ide.add("cDV", key.substr(43, 1));
    ide.add("tpAmb", std::to_string(e.state.environment));
    ide.add("CNPJ", shCnpj);
    ide.add("signAC", signAC);
    ide.add("assinaturaQRCODE", qr);
    ide.add("numeroCaixa", till);
    return ide;
}

std::string makeKey(const Emission& e) {
    // AAMM is characters 2 to 5 of the AAAAMMDDhhmmss timestamp. The CNPJ is the activated
    // taxpayer's, which sale has already checked against emit/CNPJ.
    return access_key::build(
        {e.state.cUF, e.timestamp.substr(2, 4), e.state.taxpayerCnpj, e.state.serialNumber, e.nCFe, e.cNF});
}

// Only reads `cfe`. The output is built from scratch, so any input element not copied explicitly
// below is dropped.
Result sale(const Node& cfe, const Emission& e) {
    const Node& inf = requiredNode(cfe, "infCFe", "CFe");
    const Node& ideIn = requiredNode(inf, "ide", "infCFe");
    const std::string shCnpj = required(ideIn, "CNPJ", "ide");
    const std::string signAC = required(ideIn, "signAC", "ide");
    const std::string till = required(ideIn, "numeroCaixa", "ide");
    // The software house CNPJ is checked only for 14 digits, not with isCnpj as the issuer's is.
    if (shCnpj.size() != 14 || !text::allDigits(shCnpj))
        throw Rejection{"Rejeicao: CNPJ da software house invalido"};
    // One to three digits, which also keeps the later std::stoi from throwing.
    if (till.empty() || till.size() > 3 || !text::allDigits(till))
        throw Rejection{"Rejeicao: numero do caixa invalido"};

    const Node& emitIn = requiredNode(inf, "emit", "infCFe");
    const std::string emitCnpj = required(emitIn, "CNPJ", "emit");
    const std::string ie = required(emitIn, "IE", "emit");
    if (!text::isCnpj(emitCnpj)) throw Rejection{"Rejeicao: CNPJ do emitente invalido"};
    if (emitCnpj != e.state.taxpayerCnpj)
        throw Rejection{"Rejeicao: CNPJ do emitente difere do CNPJ do contribuinte ativado"};
    if (ie.size() < 2 || ie.size() > 14 || !text::allDigits(ie))
        throw Rejection{"Rejeicao: IE do emitente invalida"};

    std::string customer;
    Node dest{"dest", {}, {}, {}};
    // dest is optional. When present, CNPJ takes precedence over CPF, and the one taken becomes
    // the customer in the QR data.
    if (const Node* destIn = inf.child("dest")) {
        const std::string cnpj = text::trim(destIn->childText("CNPJ"));
        const std::string cpf = text::trim(destIn->childText("CPF"));
        if (destIn->child("CNPJ")) {
            if (!text::isCnpj(cnpj)) throw Rejection{"Rejeicao: CNPJ do destinatario invalido"};
            dest.add("CNPJ", cnpj);
            customer = cnpj;
        } else if (destIn->child("CPF")) {
            if (!text::isCpf(cpf)) throw Rejection{"Rejeicao: CPF do destinatario invalido"};
            dest.add("CPF", cpf);
            customer = cpf;
        }
        // xNome is copied untrimmed.
        if (const Node* name = destIn->child("xNome")) dest.add("xNome", name->text);
    }

    const auto items = inf.childrenNamed("det");
    if (items.empty()) throw Rejection{"Rejeicao: CF-e sem itens (det)"};
    // Between 1 and 500 det elements are accepted.
    if (items.size() > 500) throw Rejection{"Rejeicao: CF-e com mais de 500 itens"};

    std::vector<Node> detOut;
    std::int64_t sumProd = 0, sumDesc = 0, sumOutro = 0, sumItem = 0, sumIcms = 0, sumPis = 0, sumCofins = 0;
    for (std::size_t i = 0; i < items.size(); ++i) {
        const Node& det = *items[i];
        const std::string where = "det[" + std::to_string(i + 1) + "]";
        const std::string* nItem = det.attribute("nItem");
        // nItem must equal the 1-based position exactly, so a gap, a repeat or "01" rejects.
        if (!nItem || text::trim(*nItem) != std::to_string(i + 1))
            throw Rejection{"Rejeicao: numeracao dos itens (nItem) fora de sequencia em " + where};
        const Node& prod = requiredNode(det, "prod", where);
        const std::string p = where + "/prod";
        const std::string cProd = required(prod, "cProd", p);
        const std::string xProd = required(prod, "xProd", p);
        const std::string cfop = required(prod, "CFOP", p);
        const std::string uCom = required(prod, "uCom", p);
        const std::string qComText = required(prod, "qCom", p);
        const std::string vUnComText = required(prod, "vUnCom", p);
        const std::string indRegra = required(prod, "indRegra", p);
        if (cProd.empty() || xProd.empty()) throw Rejection{"Rejeicao: codigo ou descricao vazios em " + p};
        if (cfop.size() != 4 || !text::allDigits(cfop)) throw Rejection{"Rejeicao: CFOP invalido em " + p};
        if (indRegra != "A" && indRegra != "T") throw Rejection{"Rejeicao: indRegra invalido em " + p};
        const std::int64_t qCom = scaled(qComText, 4, p + "/qCom");
        const std::int64_t vUnCom = scaled(vUnComText, 3, p + "/vUnCom");
        // Only the quantity must be positive; a zero unit price passes.
        if (qCom <= 0) throw Rejection{"Rejeicao: quantidade deve ser maior que zero em " + p};
        const Node& impostoIn = requiredNode(det, "imposto", where);

        const std::int64_t vProd = productValue(qCom, vUnCom, indRegra == "T");
        const std::int64_t vDesc = optionalCents(prod, "vDesc", p);
        const std::int64_t vOutro = optionalCents(prod, "vOutro", p);
        // Cents throughout, e.g. vProd 1000 minus vDesc 150 plus vOutro 0 gives 850.
        const std::int64_t vItem = vProd - vDesc + vOutro;
        if (vItem < 0) throw Rejection{"Rejeicao: desconto maior que o valor do item em " + p};

        Node out{"det", {{"nItem", std::to_string(i + 1)}}, {}, {}};
        Node& prodOut = out.add("prod");
        prodOut.add("cProd", cProd);
        if (const Node* n = prod.child("cEAN")) prodOut.add("cEAN", n->text);
        prodOut.add("xProd", xProd);
        if (const Node* n = prod.child("NCM")) prodOut.add("NCM", n->text);
        if (const Node* n = prod.child("CEST")) prodOut.add("CEST", n->text);
        prodOut.add("CFOP", cfop);
        prodOut.add("uCom", uCom);
        prodOut.add("qCom", formatQuantity(qCom));
        // vUnCom is echoed as received, while qCom is reformatted to four decimals.
        prodOut.add("vUnCom", vUnComText);
        prodOut.add("vProd", text::formatCents(vProd));
        prodOut.add("indRegra", indRegra);
        if (vDesc) prodOut.add("vDesc", text::formatCents(vDesc));
        if (vOutro) prodOut.add("vOutro", text::formatCents(vOutro));
        prodOut.add("vItem", text::formatCents(vItem));

        // Taxes: the rates come from the sale, the values are computed here.
        Node imposto = impostoIn;
        for (Node& group : imposto.children) {
            for (Node& detail : group.children) {
                // A detail without the rate element is left as copied; a rate that is not a number
                // rejects.
                auto rate = [&](const char* rateName) -> std::optional<double> {
                    const Node* r = detail.child(rateName);
                    if (!r) return std::nullopt;
                    return decimal(text::trim(r->text), where + "/imposto/" + detail.name + "/" + rateName);
                };
                // Only ICMS, PIS and COFINS groups get computed values; any other group passes
                // through unchanged.
                if (group.name == "ICMS") {
                    if (const auto pICMS = rate("pICMS")) {
                        // The rate is a percentage of vItem in cents, rounded to nearest: 850
                        // cents at 18 gives 153.
                        const std::int64_t v = std::llround(double(vItem) * *pICMS / 100.0);
                        detail.add("vICMS", text::formatCents(v));
                        sumIcms += v;
                    }
                } else if (group.name == "PIS" || group.name == "COFINS") {
                    const bool pis = group.name == "PIS";
                    if (const auto aliquot = rate(pis ? "pPIS" : "pCOFINS")) {
                        const Node* base = detail.child("vBC");
                        const double vBC =
                            base ? decimal(text::trim(base->text), where + "/vBC") : double(vItem) / 100;
                        const std::int64_t v = text::toCents(vBC * *aliquot);
                        detail.add(pis ? "vPIS" : "vCOFINS", text::formatCents(v));
                        (pis ? sumPis : sumCofins) += v;
                    }
                }
            }
        }
        // imposto follows prod, and infAdProd follows imposto, in the order the children are
        // pushed.
        out.children.push_back(std::move(imposto));
        if (const Node* obs = det.child("infAdProd")) out.add("infAdProd", obs->text);
        detOut.push_back(std::move(out));

        // Totals grow only after every check of the item has passed.
        sumProd += vProd;
        sumDesc += vDesc;
        sumOutro += vOutro;
        sumItem += vItem;
    }

    const Node& totalIn = requiredNode(inf, "total", "infCFe");
    // Starts from the item sum, then applies the optional subtotal discount and surcharge from
    // DescAcrEntr.
    std::int64_t vCFe = sumItem;
    const Node* descAcr = totalIn.child("DescAcrEntr");
    if (descAcr) {
        vCFe -= optionalCents(*descAcr, "vDescSubtot", "total/DescAcrEntr");
        vCFe += optionalCents(*descAcr, "vAcresSubtot", "total/DescAcrEntr");
    }
    if (vCFe < 0) throw Rejection{"Rejeicao: valor total do CF-e negativo"};

    const Node& pgtoIn = requiredNode(inf, "pgto", "infCFe");
    const auto payments = pgtoIn.childrenNamed("MP");
    if (payments.empty()) throw Rejection{"Rejeicao: nenhum meio de pagamento (pgto/MP)"};
    Node pgto{"pgto", {}, {}, {}};
    std::int64_t paid = 0;
    // Each MP needs a two-digit code and a positive amount; the amounts are summed in cents.
    for (const Node* mp : payments) {
        const std::string cMP = required(*mp, "cMP", "pgto/MP");
        const std::string vMPText = required(*mp, "vMP", "pgto/MP");
        if (cMP.size() != 2 || !text::allDigits(cMP))
            throw Rejection{"Rejeicao: codigo do meio de pagamento invalido"};
        const std::int64_t vMP = text::toCents(decimal(vMPText, "pgto/MP/vMP"));
        if (vMP <= 0) throw Rejection{"Rejeicao: valor do meio de pagamento deve ser maior que zero"};
        paid += vMP;
        Node& out = pgto.add("MP");
        out.add("cMP", cMP);
        out.add("vMP", text::formatCents(vMP));
        if (const Node* n = mp->child("cAdmC")) out.add("cAdmC", n->text);
    }
    // Overpayment is allowed and returned as vTroco, e.g. 2000 paid against 1850 gives "1.50".
    if (paid < vCFe) throw Rejection{"Rejeicao: valor dos pagamentos inferior ao valor total do CF-e"};
    pgto.add("vTroco", text::formatCents(paid - vCFe));

    // The key, total and customer are set before the QR signature because qrCodeData includes
    // them. The key also feeds Id and cDV.
    Result r;
    r.key = makeKey(e);
    r.total = text::formatCents(vCFe);
    r.customer = customer;
    r.qrSignature = qrSignature(e, r, signAC);

    Node root{"CFe", {}, {}, {}};
    Node& infOut = root.add("infCFe");
    infOut.setAttribute("Id", "CFe" + r.key);
    infOut.setAttribute("versao", "0.07");
    infOut.setAttribute("versaoDadosEnt",
                        inf.attribute("versaoDadosEnt") ? *inf.attribute("versaoDadosEnt") : "0.07");
    infOut.setAttribute("versaoSB", "010500");
    infOut.children.push_back(
        ideFor(e, r.key, shCnpj, signAC, r.qrSignature, text::zeroPad(std::stoi(till), 3)));

    Node& emit = infOut.add("emit");
    emit.add("CNPJ", emitCnpj);
    emit.add("xNome", "CONTRIBUINTE " + emitCnpj + " (MFE EMULADO)");
    emit.add("xFant", "LOJA DE TREINAMENTO");
    // The address is the activation's state capital: the emulated taxpayer has no other.
    const text::Uf* uf = text::uf(e.state.cUF);
    Node& ender = emit.add("enderEmit");
    ender.add("xLgr", "AVENIDA DA INTEGRAÇÃO");
    ender.add("nro", "1000");
    ender.add("xBairro", "CENTRO");
    ender.add("xMun", uf ? uf->capital : "");
    ender.add("CEP", uf ? uf->cep : "");
    emit.add("IE", ie);
    if (const Node* n = emitIn.child("IM")) emit.add("IM", n->text);
    emit.add("cRegTrib", "3");
    if (const Node* n = emitIn.child("cRegTribISSQN")) emit.add("cRegTribISSQN", n->text);
    // Defaults to "N" when the input lacks indRatISSQN.
    emit.add("indRatISSQN", emitIn.child("indRatISSQN") ? emitIn.childText("indRatISSQN") : "N");

    // dest is always emitted, and it is empty when the sale has no customer.
    infOut.children.push_back(std::move(dest));
    for (Node& d : detOut) infOut.children.push_back(std::move(d));

    Node& total = infOut.add("total");
    Node& icmsTot = total.add("ICMSTot");
    icmsTot.add("vICMS", text::formatCents(sumIcms));
    icmsTot.add("vProd", text::formatCents(sumProd));
    icmsTot.add("vDesc", text::formatCents(sumDesc));
    icmsTot.add("vPIS", text::formatCents(sumPis));
    icmsTot.add("vCOFINS", text::formatCents(sumCofins));
    icmsTot.add("vPISST", "0.00");
    icmsTot.add("vCOFINSST", "0.00");
    icmsTot.add("vOutro", text::formatCents(sumOutro));
    total.add("vCFe", r.total);
    // DescAcrEntr is copied as received, untrimmed.
    if (descAcr) total.children.push_back(*descAcr);
    if (const Node* lei = totalIn.child("vCFeLei12741")) total.add("vCFeLei12741", text::trim(lei->text));

    infOut.children.push_back(std::move(pgto));
    if (const Node* adic = inf.child("infAdic")) infOut.children.push_back(*adic);

    // Signing comes last, over the finished tree; a node added after this would not be covered by
    // the signature.
    r.xml = signedDocument(root, "CFe" + r.key, e);
    r.ok = true;
    return r;
}

// Issuer, customer, total and the sale's dEmi and hEmi come from the stored sale. Only the till
// data and infAdic come from the request. The cancellation gets its own key from `e`, and chCanc
// carries the sale's Id.
Result cancellation(const Node& saleCfe, const Node& cancInf, const Emission& e) {
    const Node& saleInf = requiredNode(saleCfe, "infCFe", "CFe");
    const Node& cancIde = requiredNode(cancInf, "ide", "infCFe");
    const std::string shCnpj = required(cancIde, "CNPJ", "ide");
    const std::string signAC = required(cancIde, "signAC", "ide");
    const std::string till = required(cancIde, "numeroCaixa", "ide");
    // Unlike in the sale, the software house CNPJ is not validated here.
    if (till.empty() || till.size() > 3 || !text::allDigits(till))
        throw Rejection{"Rejeicao: numero do caixa invalido"};

    Result r;
    r.key = makeKey(e);
    // A missing total or vCFe gives an empty total, which still enters the QR data.
    r.total = saleInf.child("total") ? saleInf.child("total")->childText("vCFe") : std::string();
    if (const Node* dest = saleInf.child("dest"))
        r.customer = dest->child("CNPJ") ? dest->childText("CNPJ") : dest->childText("CPF");
    r.qrSignature = qrSignature(e, r, signAC);

    const std::string* saleId = saleInf.attribute("Id");
    Node root{"CFeCanc", {}, {}, {}};
    Node& inf = root.add("infCFe");
    inf.setAttribute("Id", "CFe" + r.key);
    inf.setAttribute("chCanc", saleId ? *saleId : std::string());
    inf.setAttribute("versao", "0.07");
    const Node* saleIde = saleInf.child("ide");
    inf.add("dEmi", saleIde ? saleIde->childText("dEmi") : std::string());
    inf.add("hEmi", saleIde ? saleIde->childText("hEmi") : std::string());
    inf.children.push_back(
        ideFor(e, r.key, shCnpj, signAC, r.qrSignature, text::zeroPad(std::stoi(till), 3)));
    if (const Node* emit = saleInf.child("emit")) inf.children.push_back(*emit);
    inf.children.push_back(saleInf.child("dest") ? *saleInf.child("dest") : Node{"dest", {}, {}, {}});
    inf.add("total").add("vCFe", r.total);
    // infAdic is copied only when it has child elements.
    if (const Node* adic = cancInf.child("infAdic"); adic && !adic->children.empty())
        inf.children.push_back(*adic);

    r.xml = signedDocument(root, "CFe" + r.key, e);
    r.ok = true;
    return r;
}

}  // namespace

const xml::Node* findCfe(const xml::Node& root) {
    return root.find("CFe");
}

// Every Rejection becomes a Result with ok false and its message. Other exceptions, such as the
// runtime_error from crypto, propagate.
Result buildSale(const xml::Node& cfe, const Emission& emission) {
    try {
        return sale(cfe, emission);
    } catch (const Rejection& rejection) {
        Result r;
        r.rejection = rejection.message;
        return r;
    }
}

Result buildCancellation(const xml::Node& saleCfe, const xml::Node& cancellationInf,
                         const Emission& emission) {
    try {
        return cancellation(saleCfe, cancellationInf, emission);
    } catch (const Rejection& rejection) {
        Result r;
        r.rejection = rejection.message;
        return r;
    }
}

std::string qrCodeData(const std::string& key, const std::string& timestamp, const std::string& total,
                       const std::string& customer, const std::string& signAC) {
    // Plain concatenation with no separators, e.g. 44-digit key, 14-digit timestamp, "2.00", an
    // empty customer, then signAC.
    return key + timestamp + total + customer + signAC;
}

}  // namespace mfe_emu::cfe
