/*
 * Reads the process's peak resident memory and caps its address space, with the process-status API
 * on Windows and getrusage/setrlimit elsewhere. Windows gets no cap here, so limitAddressSpace
 * returns false there.
 */
#include "process_memory.h"

#ifdef _WIN32
#include <windows.h>
// psapi.h needs windows.h first.
#include <psapi.h>

std::int64_t peakMemoryKib() {
    PROCESS_MEMORY_COUNTERS counters{};
    if (!GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters)) return 0;
    return std::int64_t(counters.PeakWorkingSetSize / 1024);
}

bool limitAddressSpace(std::int64_t) {
    return false;
}

#else
#include <sys/resource.h>

std::int64_t peakMemoryKib() {
    rusage usage{};
    if (getrusage(RUSAGE_SELF, &usage) != 0) return 0;
#ifdef __APPLE__
    return usage.ru_maxrss / 1024;  // bytes there
#else
    // Here ru_maxrss is already in kibibytes.
    return usage.ru_maxrss;
#endif
}

bool limitAddressSpace(std::int64_t bytes) {
    const rlimit limit{rlim_t(bytes), rlim_t(bytes)};
    return setrlimit(RLIMIT_AS, &limit) == 0;
}
#endif
