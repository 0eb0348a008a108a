#pragma once

#include <string>
#include <string_view>

// The emulated device's converter between UTF-8 and the Windows-1252 code page its callers write
// in. Every byte 0x00-0xFF decodes to one character and encodes back to the same byte; the five
// bytes the code page leaves unassigned keep their C1 characters (U+0081, U+008D, U+008F, U+0090,
// U+009D).
namespace mfe_emu::windows1252 {

std::string toUtf8(std::string_view bytes);

// A character outside the code page, and each byte of a malformed UTF-8 sequence, becomes '?'.
std::string fromUtf8(std::string_view utf8);

}  // namespace mfe_emu::windows1252
