#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

// SHA-256 (FIPS 180-4), enough to keep the device's codes as salted hashes without a crypto library.
namespace mfe_emu::sha256 {

using Digest = std::array<std::uint8_t, 32>;

Digest hash(std::string_view bytes);

// Lower-case hexadecimal, 64 characters.
std::string hex(const Digest& digest);

}  // namespace mfe_emu::sha256
