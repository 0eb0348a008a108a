#pragma once

#include <cstddef>
#include <cstdint>

// Every harness defines this, the libFuzzer entry point: it feeds one input to the code under test
// and aborts (through Q_ASSERT_X/qFatal or a sanitizer) when a property does not hold.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);
