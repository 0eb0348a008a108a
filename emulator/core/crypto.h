#pragma once

#include <ctime>
#include <optional>
#include <string>
#include <string_view>

// Hashing, Base64, the device's key pair, its certificate and its certificate requests, all through
// OpenSSL. Keys and certificates travel as PEM text.

// Standard-alphabet Base64 with padding, as the device uses for CF-e documents and logs.
namespace mfe_emu::base64 {

std::string encode(std::string_view bytes);

// Ignores whitespace; returns nothing on a character outside the alphabet or a bad length.
std::optional<std::string> decode(std::string_view text);

}  // namespace mfe_emu::base64

namespace mfe_emu::crypto {

// SHA-256 in lower-case hexadecimal, 64 characters.
std::string sha256Hex(std::string_view bytes);

struct Identity {
    std::string key;          // RSA private key, PKCS#8 PEM
    std::string certificate;  // X.509 PEM
};

// A new RSA 2048 key and a certificate for it, signed by itself, valid five years from now.
Identity newIdentity(const std::string& serialNumber, std::time_t now);

// A PKCS#10 request in PEM, signed with the key, for the taxpayer's CNPJ.
std::string certificateRequest(const std::string& keyPem, const std::string& serialNumber,
                               const std::string& cnpj);

// The certificate in PEM when text is one (PEM, or Base64 of its DER or PEM form) whose public key
// is the key's; empty otherwise.
std::string certificateForKey(std::string_view text, const std::string& keyPem);

// RSA PKCS#1 v1.5 over SHA-256.
std::string signSha256(const std::string& keyPem, std::string_view data);

struct Validity {
    std::string from;  // AAAAMMDD
    std::string to;
};
Validity certificateValidity(const std::string& certificatePem);

}  // namespace mfe_emu::crypto
