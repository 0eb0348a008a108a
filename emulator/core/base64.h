#pragma once

#include <optional>
#include <string>
#include <string_view>

// Standard-alphabet Base64 with padding, as the device uses for CF-e documents and logs.
namespace mfe_emu::base64 {

std::string encode(std::string_view bytes);

// Ignores whitespace; returns nothing on a character outside the alphabet or a bad length.
std::optional<std::string> decode(std::string_view text);

}  // namespace mfe_emu::base64
