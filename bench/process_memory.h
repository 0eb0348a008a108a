#pragma once

#include <cstdint>

// The most memory this process has held in RAM so far (peak resident set), in kibibytes; 0 where
// the system does not tell.
std::int64_t peakMemoryKib();

// Caps the address space of this process, so that a baseline that grows without bound fails with
// std::bad_alloc instead of taking the machine's memory. False where the system has no such cap.
bool limitAddressSpace(std::int64_t bytes);
