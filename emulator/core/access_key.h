#pragma once

#include <string>
#include <string_view>

// The 44-digit access key of a CF-e: cUF, AAMM, issuer CNPJ, model 59, device serial number, CF-e
// number, random code and a check digit.
namespace mfe_emu::access_key {

// Modulo 11 over the digits with weights 2..9 repeating from the right; remainder 0 or 1 gives 0.
int checkDigit(std::string_view digits43);

struct Parts {
    int cUF;
    std::string yymm;          // 4 digits
    std::string cnpj;          // 14 digits
    std::string serialNumber;  // 9 digits
    int nCFe;                  // 1..999999
    int cNF;                   // 0..999999
};

// The 44 digits, check digit included.
std::string build(const Parts& parts);

// 44 digits whose last is the check digit of the first 43.
bool isValid(std::string_view key);

}  // namespace mfe_emu::access_key
