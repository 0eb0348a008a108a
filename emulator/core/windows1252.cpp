/*
 * Converts between Windows-1252 bytes and UTF-8 one character at a time. Decoding maps each byte
 * to a code point and appends it as UTF-8: bytes 0x80-0x9F take their code point from kHigh, and
 * every other byte keeps its own value. Encoding reads one UTF-8 sequence at a time through
 * text::utf8SequenceAt and maps its code point back to a single byte.
 */
#include "windows1252.h"

#include <array>
#include <cstdint>

#include "text_utils.h"

namespace mfe_emu::windows1252 {
namespace {

// 0x80-0x9F; the rest of the code page is Latin-1.
constexpr std::array<std::uint16_t, 32> kHigh = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Emits at most three bytes; toUtf8 only passes a byte value or a kHigh entry, and all of these
// are below 0x10000.
void appendUtf8(std::string& out, std::uint32_t cp) {
    if (cp < 0x80) {
        out += char(cp);
    } else if (cp < 0x800) {
        out += char(0xC0 | (cp >> 6));
        out += char(0x80 | (cp & 0x3F));
    } else {
        out += char(0xE0 | (cp >> 12));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    }
}

char encode(std::uint32_t cp) {
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return char(cp);
    // Linear search over the 32 entries; a code point found at index i encodes as byte 0x80 + i,
    // so U+0081 at index 1 gives 0x81.
    for (std::size_t i = 0; i < kHigh.size(); ++i)
        if (kHigh[i] == cp) return char(0x80 + i);
    return '?';
}

}  // namespace

std::string toUtf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size() * 2);
    for (const char ch : bytes) {
        const auto b = static_cast<unsigned char>(ch);
        appendUtf8(out, (b >= 0x80 && b < 0xA0) ? kHigh[b - 0x80] : b);
    }
    return out;
}

std::string fromUtf8(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    std::size_t i = 0;
    while (i < utf8.size()) {
        std::uint32_t cp = 0;
        const std::size_t length = text::utf8SequenceAt(utf8, i, cp);
        // Only the first byte of a bad sequence is passed over before trying again, so each
        // remaining byte of it can add its own '?'.
        if (length == 0) {
            out += '?';
            ++i;
            continue;
        }
        out += encode(cp);
        i += length;
    }
    return out;
}

}  // namespace mfe_emu::windows1252
