/*
 * OpenSSL wrappers for the device identity: a self-signed RSA key and certificate, a certificate
 * request, matching a received certificate to the key, RSA-SHA256 signatures, SHA-256 hex digests
 * and validity dates. Each OpenSSL object is held in a unique_ptr with its own free function, so
 * throws and early returns release it. Keys and certificates cross the interface as PEM strings
 * and are parsed again on each call. A key that cannot be read, a failed generation or a failed
 * signature throws runtime_error through fail, while an unreadable certificate yields an empty
 * result. A Base64 pair built on EVP_EncodeBlock and EVP_DecodeBlock is also defined here.
 */
#include "crypto.h"

#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rsa.h>
#include <openssl/x509.h>

#include <memory>
#include <stdexcept>

namespace mfe_emu {

namespace {

// Adapts an OpenSSL free function into a unique_ptr deleter, which unique_ptr never calls on null.
template <auto Free>
struct Deleter {
    template <typename T>
    void operator()(T* p) const {
        Free(p);
    }
};
using Bio = std::unique_ptr<BIO, Deleter<BIO_free_all>>;
using Key = std::unique_ptr<EVP_PKEY, Deleter<EVP_PKEY_free>>;
using Cert = std::unique_ptr<X509, Deleter<X509_free>>;
using Req = std::unique_ptr<X509_REQ, Deleter<X509_REQ_free>>;
using MdCtx = std::unique_ptr<EVP_MD_CTX, Deleter<EVP_MD_CTX_free>>;

[[noreturn]] void fail(const char* what) {
    throw std::runtime_error(std::string("falha de criptografia: ") + what);
}

Bio memoryIn(std::string_view bytes) {
    // A read-only memory BIO over the caller's bytes, so they must outlive it; each caller here
    // uses it only within its own call.
    return Bio(BIO_new_mem_buf(bytes.data(), static_cast<int>(bytes.size())));
}

std::string drain(BIO* bio) {
    char* data = nullptr;
    const long size = BIO_get_mem_data(bio, &data);
    // Copies the BIO's buffer out; an empty buffer gives an empty string.
    return size > 0 ? std::string(data, static_cast<std::size_t>(size)) : std::string();
}

template <typename T, typename Write>
std::string pem(T* object, Write write) {
    const Bio out(BIO_new(BIO_s_mem()));
    // Any write result other than 1 throws.
    if (!out || write(out.get(), object) != 1) fail("escrita PEM");
    return drain(out.get());
}

Key readKey(const std::string& keyPem) {
    const Bio in = memoryIn(keyPem);
    Key key(PEM_read_bio_PrivateKey(in.get(), nullptr, nullptr, nullptr));
    // Unlike the certificate readers, which return null, an unreadable key throws.
    if (!key) fail("chave privada ilegivel");
    return key;
}

Cert readCertificate(std::string_view text) {
    const Bio in = memoryIn(text);
    return Cert(PEM_read_bio_X509(in.get(), nullptr, nullptr, nullptr));
}

Cert readDer(std::string_view der) {
    const auto* p = reinterpret_cast<const unsigned char*>(der.data());
    // d2i_X509 advances p; only the returned object is used.
    return Cert(d2i_X509(nullptr, &p, static_cast<long>(der.size())));
}

void setName(X509_NAME* name, const std::string& commonName, const std::string& organization) {
    // The add results are ignored, so a rejected field is left out without an error.
    const auto add = [name](const char* field, const std::string& value) {
        X509_NAME_add_entry_by_txt(name, field, MBSTRING_UTF8,
                                   reinterpret_cast<const unsigned char*>(value.c_str()), -1, -1, 0);
    };
    add("C", "BR");
    add("O", organization);
    add("CN", commonName);
}

std::string yyyymmdd(const ASN1_TIME* time) {
    std::tm t{};
    if (ASN1_TIME_to_tm(time, &t) != 1) return {};
    const auto pad = [](int value, std::size_t width) {
        std::string digits = std::to_string(value);
        return std::string(digits.size() < width ? width - digits.size() : 0, '0') + digits;
    };
    // tm_year counts from 1900 and tm_mon from 0, hence the corrections; a failed conversion gives
    // an empty string.
    return pad(t.tm_year + 1900, 4) + pad(t.tm_mon + 1, 2) + pad(t.tm_mday, 2);
}

}  // namespace

namespace base64 {

std::string encode(std::string_view bytes) {
    std::string out(4 * ((bytes.size() + 2) / 3), '\0');
    const int written =
        EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                        reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()));
    // The returned count excludes the terminating NUL that EVP_EncodeBlock writes.
    out.resize(static_cast<std::size_t>(written));
    return out;
}

std::optional<std::string> decode(std::string_view text) {
    std::string compact;
    compact.reserve(text.size());
    for (const char ch : text)
        if (ch != ' ' && ch != '\t' && ch != '\r' && ch != '\n') compact += ch;
    // After whitespace is removed, the length must be a multiple of four.
    if (compact.size() % 4 != 0) return std::nullopt;
    // EVP_DecodeBlock takes padding for data; the alphabet and the padding's place are checked here.
    std::size_t padding = 0;
    for (std::size_t i = 0; i < compact.size(); ++i) {
        const char ch = compact[i];
        if (ch == '=') {
            // '=' is accepted only in the last two positions, and a symbol after it fails through
            // `padding`.
            if (i + 2 < compact.size()) return std::nullopt;
            ++padding;
            continue;
        }
        const bool ok = (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z') || (ch >= '0' && ch <= '9') ||
                        ch == '+' || ch == '/';
        if (!ok || padding) return std::nullopt;
    }
    std::string out(compact.size() / 4 * 3, '\0');
    const int written = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                                        reinterpret_cast<const unsigned char*>(compact.data()),
                                        static_cast<int>(compact.size()));
    if (written < 0) return std::nullopt;
    // EVP_DecodeBlock yields three bytes per group, counting padding as zero bytes, so the '='
    // count is subtracted: "QQ==" gives 3, then 1.
    out.resize(static_cast<std::size_t>(written) - padding);
    return out;
}

}  // namespace base64

namespace crypto {

std::string sha256Hex(std::string_view bytes) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    if (EVP_Digest(bytes.data(), bytes.size(), digest, &size, EVP_sha256(), nullptr) != 1) fail("SHA-256");
    // Lowercase hex, two characters per byte, so 64 for SHA-256.
    static const char* const kHex = "0123456789abcdef";
    std::string out;
    for (unsigned int i = 0; i < size; ++i) {
        out += kHex[digest[i] >> 4];
        out += kHex[digest[i] & 15];
    }
    return out;
}

Identity newIdentity(const std::string& serialNumber, std::time_t now) {
    // A 2048-bit RSA key; version value 2 denotes X.509 v3.
    const Key key(EVP_RSA_gen(2048));
    const Cert cert(X509_new());
    if (!key || !cert) fail("geracao da chave");
    X509_set_version(cert.get(), 2);
    // The serial number is the creation time in seconds.
    ASN1_INTEGER_set_uint64(X509_get_serialNumber(cert.get()), static_cast<std::uint64_t>(now));
    X509_time_adj_ex(X509_getm_notBefore(cert.get()), 0, 0, &now);
    // Valid from `now` for 5*365+1 days.
    X509_time_adj_ex(X509_getm_notAfter(cert.get()), 5 * 365 + 1, 0, &now);
    setName(X509_get_subject_name(cert.get()), "MFE KODRA " + serialNumber, "MFE emulado");
    // Self-signed: the issuer equals the subject, and the certificate is signed with its own key.
    X509_set_issuer_name(cert.get(), X509_get_subject_name(cert.get()));
    X509_set_pubkey(cert.get(), key.get());
    if (X509_sign(cert.get(), key.get(), EVP_sha256()) <= 0) fail("assinatura do certificado");
    // The private key is written without a cipher, followed by the certificate PEM.
    return {pem(key.get(),
                [](BIO* b, EVP_PKEY* k) {
                    return PEM_write_bio_PrivateKey(b, k, nullptr, nullptr, 0, nullptr, nullptr);
                }),
            pem(cert.get(), PEM_write_bio_X509)};
}

std::string certificateRequest(const std::string& keyPem, const std::string& serialNumber,
                               const std::string& cnpj) {
    const Key key = readKey(keyPem);
    const Req req(X509_REQ_new());
    if (!req) fail("CSR");
    X509_REQ_set_version(req.get(), 0);
    // CN is "CNPJ:serial", with "SEM CNPJ" when cnpj is empty.
    setName(X509_REQ_get_subject_name(req.get()),
            (cnpj.empty() ? std::string("SEM CNPJ") : cnpj) + ":" + serialNumber, "ICP-Brasil");
    X509_REQ_set_pubkey(req.get(), key.get());
    if (X509_REQ_sign(req.get(), key.get(), EVP_sha256()) <= 0) fail("assinatura do CSR");
    return pem(req.get(), PEM_write_bio_X509_REQ);
}

// Accepts PEM text, or Base64 of either PEM or DER, tried in that order. Returns an empty string
// when nothing parses or the public key does not match keyPem; otherwise returns the certificate
// re-encoded as PEM.
std::string certificateForKey(std::string_view text, const std::string& keyPem) {
    Cert cert = readCertificate(text);
    if (!cert) {
        if (const auto bytes = base64::decode(text)) {
            cert = readCertificate(*bytes);
            if (!cert) cert = readDer(*bytes);
        }
    }
    if (!cert) return {};
    const Key key = readKey(keyPem);
    if (X509_check_private_key(cert.get(), key.get()) != 1) return {};
    return pem(cert.get(), PEM_write_bio_X509);
}

std::string signSha256(const std::string& keyPem, std::string_view data) {
    const Key key = readKey(keyPem);
    const MdCtx ctx(EVP_MD_CTX_new());
    std::size_t size = 0;
    // The first EVP_DigestSign call has no output buffer and only reports the maximum signature
    // size.
    if (!ctx || EVP_DigestSignInit(ctx.get(), nullptr, EVP_sha256(), nullptr, key.get()) != 1 ||
        EVP_DigestSign(ctx.get(), nullptr, &size, reinterpret_cast<const unsigned char*>(data.data()),
                       data.size()) != 1)
        fail("assinatura");
    std::string out(size, '\0');
    if (EVP_DigestSign(ctx.get(), reinterpret_cast<unsigned char*>(out.data()), &size,
                       reinterpret_cast<const unsigned char*>(data.data()), data.size()) != 1)
        fail("assinatura");
    // The second call stores the actual length, which may be smaller.
    out.resize(size);
    return out;
}

Validity certificateValidity(const std::string& certificatePem) {
    const Cert cert = readCertificate(certificatePem);
    // An unparseable certificate gives a default-constructed Validity.
    if (!cert) return {};
    return {yyyymmdd(X509_get0_notBefore(cert.get())), yyyymmdd(X509_get0_notAfter(cert.get()))};
}

}  // namespace crypto

}  // namespace mfe_emu
