#pragma once

#include <string>
#include <string_view>

#include "crypto.h"
#include "state.h"
#include "xml_tree.h"

// Builds the CF-e documents the device signs: the sale from the commercial application's sale
// layout, and the cancellation of the last sale.
namespace mfe_emu::cfe {

struct Emission {
    const DeviceState& state;
    std::string timestamp;  // AAAAMMDDhhmmss
    int nCFe;
    int cNF;
    const crypto::Identity& identity;  // the device's key and certificate, which sign the document
};

struct Result {
    bool ok = false;
    std::string rejection;    // why the content was refused
    std::string xml;          // the signed document, UTF-8, with declaration
    std::string key;          // 44 digits
    std::string total;        // vCFe, "2.00"
    std::string customer;     // CPF or CNPJ of the customer, empty without one
    std::string qrSignature;  // Base64 of the RSA-SHA256 signature of qrCodeData
};

// What assinaturaQRCODE signs: key, emission date and time, total, customer's CPF or CNPJ and the
// commercial application's signature, one after the other.
std::string qrCodeData(const std::string& key, const std::string& timestamp, const std::string& total,
                       const std::string& customer, const std::string& signAC);

// The CFe element of a sale document (the root, or inside envCFe); null when absent.
const xml::Node* findCfe(const xml::Node& root);

// Checks the sale's content and computes item values, taxes and totals from the items.
Result buildSale(const xml::Node& cfe, const Emission& emission);

// The cancellation of the stored sale, with the till data of the cancellation request.
Result buildCancellation(const xml::Node& saleCfe, const xml::Node& cancellationInf,
                         const Emission& emission);

}  // namespace mfe_emu::cfe
