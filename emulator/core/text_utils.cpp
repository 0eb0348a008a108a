/*
 * Text helpers shared by the emulator: digit tests, CNPJ and CPF check-digit validation, and a
 * lookup table of federative units by numeric code. They also cover UTF-8 validation with a
 * windows1252 fallback, and the parsing and formatting of decimal amounts. Amounts that must be
 * exact are kept as scaled integers, such as cents, and trim underlies the parsers.
 */
#include "text_utils.h"

#include <cmath>
#include <cstdlib>

#include "windows1252.h"

namespace mfe_emu::text {

bool allDigits(std::string_view s) {
    for (const char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

namespace {

bool allSame(std::string_view s) {
    // Needs a non-empty view; both callers check the length first. It rejects repeated digits
    // whose check digits are otherwise consistent, such as eleven 1s for a CPF.
    return s.find_first_not_of(s.front()) == std::string_view::npos;
}

// Weighted sum modulo 11, with weights falling by one per digit. With cycle they wrap from 2 back
// to 9, giving 5,4,3,2,9,…,2 for the first CNPJ digit. A remainder of 0 or 1 gives 0; otherwise
// the digit is 11 minus the remainder, so a sum of 103 leaves 4 and gives 7.
int checkDigit(std::string_view digits, int firstWeight, bool cycle) {
    int sum = 0;
    int weight = firstWeight;
    for (const char c : digits) {
        sum += (c - '0') * weight;
        --weight;
        if (cycle && weight < 2) weight = 9;
    }
    const int rest = sum % 11;
    return rest < 2 ? 0 : 11 - rest;
}

}  // namespace

bool isCnpj(std::string_view d) {
    if (d.size() != 14 || !allDigits(d) || allSame(d)) return false;
    // The second check digit covers the first twelve digits plus the first check digit, with
    // weights starting one higher.
    return checkDigit(d.substr(0, 12), 5, true) == d[12] - '0' &&
           checkDigit(d.substr(0, 13), 6, true) == d[13] - '0';
}

bool isCpf(std::string_view d) {
    if (d.size() != 11 || !allDigits(d) || allSame(d)) return false;
    return checkDigit(d.substr(0, 9), 10, false) == d[9] - '0' &&
           checkDigit(d.substr(0, 10), 11, false) == d[10] - '0';
}

namespace {

// clang-format off
constexpr Uf kUfs[] = {
    {11, "RO", "PORTO VELHO", "76801000"},    {12, "AC", "RIO BRANCO", "69900000"},
    {13, "AM", "MANAUS", "69005000"},         {14, "RR", "BOA VISTA", "69301000"},
    {15, "PA", "BELEM", "66010000"},          {16, "AP", "MACAPA", "68900000"},
    {17, "TO", "PALMAS", "77001000"},         {21, "MA", "SAO LUIS", "65010000"},
    {22, "PI", "TERESINA", "64000000"},       {23, "CE", "FORTALEZA", "60010000"},
    {24, "RN", "NATAL", "59010000"},          {25, "PB", "JOAO PESSOA", "58010000"},
    {26, "PE", "RECIFE", "50010000"},         {27, "AL", "MACEIO", "57020000"},
    {28, "SE", "ARACAJU", "49010000"},        {29, "BA", "SALVADOR", "40010000"},
    {31, "MG", "BELO HORIZONTE", "30110000"}, {32, "ES", "VITORIA", "29010000"},
    {33, "RJ", "RIO DE JANEIRO", "20010000"}, {35, "SP", "SAO PAULO", "01001000"},
    {41, "PR", "CURITIBA", "80010000"},       {42, "SC", "FLORIANOPOLIS", "88010000"},
    {43, "RS", "PORTO ALEGRE", "90010000"},   {50, "MS", "CAMPO GRANDE", "79002000"},
    {51, "MT", "CUIABA", "78005000"},         {52, "GO", "GOIANIA", "74003000"},
    {53, "DF", "BRASILIA", "70040000"},
};
// clang-format on

}  // namespace

const Uf* uf(int code) {
    // Linear search; any code not in the table gives nullptr, which ufAbbreviation turns into an
    // empty string.
    for (const Uf& u : kUfs)
        if (u.code == code) return &u;
    return nullptr;
}

std::string ufAbbreviation(int code) {
    const Uf* u = uf(code);
    return u ? u->abbreviation : std::string();
}

std::size_t utf8SequenceAt(std::string_view s, std::size_t i, std::uint32_t& codePoint) {
    const auto c = static_cast<unsigned char>(s[i]);
    std::size_t extra = 0;
    std::uint32_t cp = 0;
    if (c < 0x80) {
        codePoint = c;
        return 1;
    } else if ((c & 0xE0) == 0xC0) {
        extra = 1;
        cp = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
        extra = 2;
        cp = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
        extra = 3;
        cp = c & 0x07;
    } else {
        return 0;
    }
    // The continuation bytes must lie within s; a truncated sequence returns 0.
    if (i + extra >= s.size()) return 0;
    for (std::size_t k = 1; k <= extra; ++k) {
        const auto n = static_cast<unsigned char>(s[i + k]);
        if ((n & 0xC0) != 0x80) return 0;
        // Each continuation byte adds six payload bits: C3 A9 gives (0x03 << 6) | 0x29 = 0xE9.
        cp = (cp << 6) | (n & 0x3F);
    }
    const std::uint32_t minimum = extra == 1 ? 0x80 : extra == 2 ? 0x800 : 0x10000;
    // Rejects overlong forms (C0 80 decodes to 0, below 0x80), values past 0x10FFFF and UTF-16
    // surrogates.
    if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    codePoint = cp;
    return extra + 1;
}

bool isValidUtf8(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size()) {
        std::uint32_t cp = 0;
        const std::size_t length = utf8SequenceAt(s, i, cp);
        if (length == 0) return false;
        i += length;
    }
    return true;
}

std::string toUtf8(std::string_view bytes) {
    // Only input that fails UTF-8 validation as a whole goes to windows1252::toUtf8; valid input
    // is copied unchanged.
    if (isValidUtf8(bytes)) return std::string(bytes);
    return windows1252::toUtf8(bytes);
}

std::optional<double> parseDecimal(std::string_view s) {
    const std::string t = trim(s);
    // Accepts an optional leading minus, digits and at most one dot, with at least one digit:
    // "-.5" is -0.5, while "-", "." and "1e3" are rejected.
    if (t.empty() || t.size() > 32) return std::nullopt;
    bool dot = false;
    bool digit = false;
    for (std::size_t i = 0; i < t.size(); ++i) {
        const char c = t[i];
        if (c >= '0' && c <= '9') {
            digit = true;
        } else if (c == '.' && !dot) {
            dot = true;
        } else if (c == '-' && i == 0) {
        } else {
            return std::nullopt;
        }
    }
    if (!digit) return std::nullopt;
    return std::strtod(t.c_str(), nullptr);
}

std::optional<std::int64_t> parseScaled(std::string_view s, int decimals) {
    const std::string t = trim(s);
    const std::size_t dot = t.find('.');
    const std::string whole = t.substr(0, dot);
    const std::string fraction = dot == std::string::npos ? std::string() : t.substr(dot + 1);
    // Signs are rejected, since whole must be all digits, and so is ".5". Twelve digits at most
    // keep std::stoll in range.
    if (whole.empty() || whole.size() > 12 || !allDigits(whole) || !allDigits(fraction) ||
        fraction.size() > static_cast<std::size_t>(decimals))
        return std::nullopt;
    std::int64_t value = std::stoll(whole);
    // Missing fraction digits count as zeros: "12.3" with 2 decimals gives 12*10+3 = 123, then
    // 1230.
    for (int i = 0; i < decimals; ++i)
        value = value * 10 + (static_cast<std::size_t>(i) < fraction.size() ? fraction[i] - '0' : 0);
    return value;
}

std::int64_t toCents(double value) {
    // std::llround rounds to the nearest cent, with halves away from zero.
    return std::llround(value * 100.0);
}

std::string formatCents(std::int64_t cents) {
    const bool negative = cents < 0;
    // Formats the magnitude and prefixes the sign: -1234 becomes "-12.34", and 5 becomes "0.05".
    const std::int64_t a = negative ? -cents : cents;
    // Appended piece by piece: GCC 12 takes the chain of + on a literal for an overlapping copy
    // (-Wrestrict, a false positive) in optimised builds.
    std::string text(negative ? "-" : "");
    text += std::to_string(a / 100);
    text += '.';
    text += zeroPad(a % 100, 2);
    return text;
}

std::vector<std::string> split(std::string_view s, char separator) {
    // Every separator splits, so "a..b" gives {"a", "", "b"}, and an empty input gives one empty
    // part.
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (true) {
        const auto end = s.find(separator, start);
        if (end == std::string_view::npos) {
            parts.emplace_back(s.substr(start));
            return parts;
        }
        parts.emplace_back(s.substr(start, end - start));
        start = end + 1;
    }
}

std::string trim(std::string_view s) {
    // Only space, tab, CR and LF are stripped; all-blank input gives an empty string.
    const auto first = s.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) return {};
    const auto last = s.find_last_not_of(" \t\r\n");
    return std::string(s.substr(first, last - first + 1));
}

std::string zeroPad(std::int64_t value, int width) {
    std::string digits = std::to_string(value < 0 ? -value : value);
    // Pads the magnitude and puts the sign in front: zeroPad(-5, 3) is "-005", and a number longer
    // than width is left as it is.
    if (static_cast<int>(digits.size()) < width) digits.insert(0, width - digits.size(), '0');
    return value < 0 ? "-" + digits : digits;
}

}  // namespace mfe_emu::text
