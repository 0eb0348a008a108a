/*
 * Adds an enveloped XML signature to a document through libxml2 and xmlsec. initXmlSec prepares
 * the libraries once per process. signEnveloped then parses the text, finds and registers the
 * element to sign, appends a signature template as the root's last child, loads the PEM key and
 * certificate, signs, and writes the tree back as one UTF-8 line. dropBlankText and trimValues
 * reshape whitespace before and after signing, and unique_ptr deleters free the document and
 * context on every exit, including the exceptions thrown by fail.
 */
#include "xml_signature.h"

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/valid.h>
#include <xmlsec/base64.h>
#include <xmlsec/crypto.h>
#include <xmlsec/errors.h>
#include <xmlsec/templates.h>
#include <xmlsec/xmldsig.h>
#include <xmlsec/xmlsec.h>

#include <climits>
#include <memory>
#include <mutex>
#include <stdexcept>

namespace mfe_emu::xml {

namespace {

const xmlChar* u(const std::string& s) {
    return reinterpret_cast<const xmlChar*>(s.c_str());
}

[[noreturn]] void fail(const char* what) {
    throw std::runtime_error(std::string("falha na assinatura do CF-e: ") + what);
}

// call_once runs the setup a single time even with concurrent callers; the outcome stays in ready,
// so a failed setup makes every later call throw as well.
void initXmlSec() {
    static std::once_flag once;
    static bool ready = false;
    std::call_once(once, [] {
        xmlInitParser();
        ready = xmlSecInit() == 0 && xmlSecCheckVersion() == 1 && xmlSecCryptoAppInit(nullptr) == 0 &&
                xmlSecCryptoInit() == 0;
        // CF-e carry their Base64 values on one line.
        xmlSecBase64SetDefaultLineSize(1 << 20);
        // The library lives in other programs: its failures come back as the answer, not on their stderr.
        xmlSecErrorsSetCallback(
            [](const char*, int, const char*, const char*, const char*, int, const char*) {});
    });
    if (!ready) fail("biblioteca de assinatura indisponivel");
}

// The templates come with line breaks between their elements; CF-e have none.
void dropBlankText(xmlNode* node) {
    // next is read first because the child may be unlinked and freed below, after which its next
    // field can no longer be used.
    for (xmlNode* child = node->children; child;) {
        xmlNode* next = child->next;
        if (child->type == XML_TEXT_NODE && xmlIsBlankNode(child)) {
            xmlUnlinkNode(child);
            xmlFreeNode(child);
        } else if (child->type == XML_ELEMENT_NODE) {
            dropBlankText(child);
        }
        child = next;
    }
}

// The signer puts line breaks around the values it writes; outside SignedInfo they are not signed.
void trimValues(xmlNode* node) {
    for (xmlNode* child = node->children; child; child = child->next) {
        if (child->type == XML_ELEMENT_NODE) {
            // SignedInfo is left untouched because its canonical bytes are what SignatureValue
            // covers; editing them after signing would break verification.
            if (!xmlStrEqual(child->name, BAD_CAST "SignedInfo")) trimValues(child);
        } else if (child->type == XML_TEXT_NODE && child->content) {
            std::string text(reinterpret_cast<const char*>(child->content));
            // Only line breaks are removed and spaces stay: "\nABC=\n" becomes "ABC=", and text
            // made only of line breaks becomes empty.
            const std::size_t first = text.find_first_not_of("\r\n");
            const std::size_t last = text.find_last_not_of("\r\n");
            text = first == std::string::npos ? std::string() : text.substr(first, last - first + 1);
            xmlNodeSetContent(child, u(text));
        }
    }
}

struct DocFree {
    void operator()(xmlDoc* doc) const { xmlFreeDoc(doc); }
};
struct CtxFree {
    void operator()(xmlSecDSigCtx* ctx) const { xmlSecDSigCtxDestroy(ctx); }
};

}  // namespace

std::string signEnveloped(const std::string& document, const std::string& id,
                          const crypto::Identity& identity) {
    initXmlSec();
    if (document.size() > INT_MAX) fail("documento grande demais");
    // XML_PARSE_NONET forbids network fetches during parsing and XML_PARSE_NOERROR keeps parse
    // errors from being reported; unreadable text shows up as a null document.
    const std::unique_ptr<xmlDoc, DocFree> doc(xmlReadMemory(document.data(),
                                                             static_cast<int>(document.size()), nullptr,
                                                             "UTF-8", XML_PARSE_NONET | XML_PARSE_NOERROR));
    xmlNode* root = doc ? xmlDocGetRootElement(doc.get()) : nullptr;
    if (!root) fail("documento ilegivel");

    xmlAttr* idAttribute = nullptr;
    // Searches only the root's direct element children, and the first whose Id equals id wins; the
    // value from xmlNodeGetContent is freed on each pass.
    for (xmlNode* child = root->children; child && !idAttribute; child = child->next) {
        if (child->type != XML_ELEMENT_NODE) continue;
        xmlAttr* attribute = xmlHasProp(child, BAD_CAST "Id");
        xmlChar* value = attribute ? xmlNodeGetContent(reinterpret_cast<xmlNode*>(attribute)) : nullptr;
        if (value && id == reinterpret_cast<const char*>(value)) idAttribute = attribute;
        xmlFree(value);
    }
    // Registering the attribute as an ID lets the reference "#id" resolve to that element, since
    // nothing in the document declares Id as an ID type.
    if (!idAttribute || !xmlAddID(nullptr, doc.get(), u(id), idAttribute)) fail("elemento assinado ausente");

    xmlNode* signature =
        xmlSecTmplSignatureCreate(doc.get(), xmlSecTransformInclC14NId, xmlSecTransformRsaSha256Id, nullptr);
    if (!signature) fail("modelo da assinatura");
    xmlAddChild(root, signature);
    xmlNode* reference =
        xmlSecTmplSignatureAddReference(signature, xmlSecTransformSha256Id, nullptr, u("#" + id), nullptr);
    // The enveloped transform comes first, so the Signature element is left out of the digested
    // data before inclusive C14N canonicalizes it.
    if (!reference || !xmlSecTmplReferenceAddTransform(reference, xmlSecTransformEnvelopedId) ||
        !xmlSecTmplReferenceAddTransform(reference, xmlSecTransformInclC14NId))
        fail("referencia");
    xmlNode* keyInfo = xmlSecTmplSignatureEnsureKeyInfo(signature, nullptr);
    xmlNode* x509 = keyInfo ? xmlSecTmplKeyInfoAddX509Data(keyInfo) : nullptr;
    // Adds an empty X509Certificate for the signer to fill from the certificate loaded into the
    // key.
    if (!x509 || !xmlSecTmplX509DataAddCertificate(x509)) fail("KeyInfo");
    // Done before signing so SignedInfo is canonicalized and signed in the same one-line form the
    // output carries.
    dropBlankText(signature);

    // Declared after doc, so it is destroyed first, before the document the context worked on.
    const std::unique_ptr<xmlSecDSigCtx, CtxFree> ctx(xmlSecDSigCtxCreate(nullptr));
    if (!ctx) fail("contexto");
    const auto* keyBytes = reinterpret_cast<const xmlSecByte*>(identity.key.data());
    const auto* certBytes = reinterpret_cast<const xmlSecByte*>(identity.certificate.data());
    // Loads the PEM key from memory with no password callback; the certificate is attached to that
    // same key so KeyInfo can carry it.
    ctx->signKey = xmlSecCryptoAppKeyLoadMemory(keyBytes, static_cast<xmlSecSize>(identity.key.size()),
                                                xmlSecKeyDataFormatPem, nullptr, nullptr, nullptr);
    if (!ctx->signKey || xmlSecCryptoAppKeyCertLoadMemory(
                             ctx->signKey, certBytes, static_cast<xmlSecSize>(identity.certificate.size()),
                             xmlSecKeyDataFormatPem) != 0)
        fail("chave ou certificado do equipamento");
    if (xmlSecDSigCtxSign(ctx.get(), signature) != 0) fail("assinatura");
    trimValues(signature);

    xmlChar* bytes = nullptr;
    int size = 0;
    xmlDocDumpMemoryEnc(doc.get(), &bytes, &size, "UTF-8");
    std::string out(reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(size));
    xmlFree(bytes);
    // One line, as the document came: the writer breaks after the declaration and at the end.
    if (const std::size_t declarationEnd = out.find("?>\n"); declarationEnd != std::string::npos)
        out.erase(declarationEnd + 2, 1);
    while (!out.empty() && out.back() == '\n') out.pop_back();
    return out;
}

}  // namespace mfe_emu::xml
