/*
 * Builds and checks CF-e access keys: build joins the zero-padded parts with model 59 and appends
 * a modulo-11 check digit, which isValid recomputes over the first 43 digits.
 */
#include "access_key.h"

#include "text_utils.h"

namespace mfe_emu::access_key {

int checkDigit(std::string_view digits) {
    int sum = 0;
    int weight = 2;
    for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
        sum += (*it - '0') * weight;
        weight = weight == 9 ? 2 : weight + 1;
    }
    const int rest = sum % 11;
    return rest < 2 ? 0 : 11 - rest;
}

std::string build(const Parts& p) {
    std::string key = text::zeroPad(p.cUF, 2) + p.yymm + p.cnpj + "59" + p.serialNumber +
                      text::zeroPad(p.nCFe, 6) + text::zeroPad(p.cNF, 6);
    // The digit covers everything before it, so each part must already have its fixed width for
    // the key to come out 44 long.
    key += char('0' + checkDigit(key));
    return key;
}

bool isValid(std::string_view key) {
    return key.size() == 44 && text::allDigits(key) && checkDigit(key.substr(0, 43)) == key[43] - '0';
}

}  // namespace mfe_emu::access_key
