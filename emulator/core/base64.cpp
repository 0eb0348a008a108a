/*
 * Standard Base64 in plain code. encode packs each 3 bytes into four 6-bit alphabet indexes and
 * pads the last group with '='. decode adds 6 bits per symbol through the reverse table and emits
 * a byte whenever 8 bits are available.
 */
#include "base64.h"

#include <array>
#include <cstdint>

namespace mfe_emu::base64 {

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

constexpr std::array<int, 256> makeReverse() {
    std::array<int, 256> table{};
    for (int& v : table) v = -1;
    // Every byte outside the alphabet keeps -1, which decode takes as a rejection.
    for (int i = 0; i < 64; ++i) table[static_cast<unsigned char>(kAlphabet[i])] = i;
    return table;
}
constexpr std::array<int, 256> kReverse = makeReverse();

}  // namespace

std::string encode(std::string_view bytes) {
    std::string out;
    // Four characters per started group of three bytes, e.g. 5 bytes reserve 8.
    out.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        const std::uint32_t n = (std::uint32_t(std::uint8_t(bytes[i])) << 16) |
                                (std::uint32_t(std::uint8_t(bytes[i + 1])) << 8) | std::uint8_t(bytes[i + 2]);
        out += kAlphabet[(n >> 18) & 63];
        out += kAlphabet[(n >> 12) & 63];
        out += kAlphabet[(n >> 6) & 63];
        out += kAlphabet[n & 63];
    }
    const std::size_t rest = bytes.size() - i;
    if (rest > 0) {
        std::uint32_t n = std::uint32_t(std::uint8_t(bytes[i])) << 16;
        if (rest == 2) n |= std::uint32_t(std::uint8_t(bytes[i + 1])) << 8;
        out += kAlphabet[(n >> 18) & 63];
        out += kAlphabet[(n >> 12) & 63];
        // One leftover byte gives two symbols and "=="; two leftover bytes give three symbols and
        // one "=".
        out += rest == 2 ? kAlphabet[(n >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

std::optional<std::string> decode(std::string_view text) {
    std::string out;
    std::uint32_t buffer = 0;
    int bits = 0;
    int padding = 0;
    std::size_t symbols = 0;
    for (const char c : text) {
        if (c == ' ' || c == '\r' || c == '\n' || c == '\t') continue;
        if (c == '=') {
            ++padding;
            ++symbols;
            continue;
        }
        const int value = kReverse[static_cast<unsigned char>(c)];
        // Any alphabet symbol after an '=' fails, so padding can only trail.
        if (value < 0 || padding > 0) return std::nullopt;
        ++symbols;
        buffer = (buffer << 6) | std::uint32_t(value);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            // Only the low bits of the buffer are read, so its high bits may shift out of the
            // 32-bit value. Fewer than 8 bits left after the last symbol are dropped.
            out += char((buffer >> bits) & 0xFF);
        }
    }
    // Padding counts as symbols, so "QQ==" is 4 symbols and decodes to "A", while "QQ" alone fails
    // the length check.
    if (symbols % 4 != 0 || padding > 2) return std::nullopt;
    return out;
}

}  // namespace mfe_emu::base64
