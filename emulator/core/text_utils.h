#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Checks and conversions the device applies to what it receives.
namespace mfe_emu::text {

bool allDigits(std::string_view s);
bool isCnpj(std::string_view digits);  // 14 digits, not all equal, both check digits right
bool isCpf(std::string_view digits);   // 11 digits, not all equal, both check digits right
// A state by its IBGE code, with the capital and a postal code there; null for an unknown code.
struct Uf {
    int code;
    const char* abbreviation;
    const char* capital;
    const char* cep;
};
const Uf* uf(int ibgeCode);
// Abbreviation of an IBGE state code ("23" -> "CE"), or empty for an unknown code.
std::string ufAbbreviation(int ibgeCode);

// A decimal text ("3", "1.333") as an integer in units of 10^-decimals; nothing when it is not a
// plain non-negative decimal or carries more decimals.
std::optional<std::int64_t> parseScaled(std::string_view s, int decimals);

bool isValidUtf8(std::string_view bytes);
// The length of the well-formed UTF-8 sequence that begins at bytes[i], its code point in
// codePoint; 0 for a malformed or cut sequence (overlong forms and surrogates included).
std::size_t utf8SequenceAt(std::string_view bytes, std::size_t i, std::uint32_t& codePoint);
// Texts reach the device in the Windows-1252 code page or already in UTF-8; the device writes UTF-8.
std::string toUtf8(std::string_view bytes);

// Decimal numbers of the CF-e ("654.320"); money is kept in cents.
std::optional<double> parseDecimal(std::string_view s);
std::int64_t toCents(double value);
std::string formatCents(std::int64_t cents);

std::vector<std::string> split(std::string_view s, char separator);
std::string trim(std::string_view s);
std::string zeroPad(std::int64_t value, int width);

}  // namespace mfe_emu::text
