#pragma once

#include <chrono>

// Processor time (user + system) consumed so far by this whole process.
std::chrono::microseconds processCpuTime();
