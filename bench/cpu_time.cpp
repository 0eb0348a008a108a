/*
 * Reports the processor time, user plus system, that the whole process has used, through
 * GetProcessTimes on Windows and getrusage elsewhere.
 */
#include "cpu_time.h"

#ifdef _WIN32
#include <windows.h>

std::chrono::microseconds processCpuTime() {
    FILETIME creation, exit, kernel, user;
    // A failed query returns a zero duration.
    if (!GetProcessTimes(GetCurrentProcess(), &creation, &exit, &kernel, &user)) return {};
    auto ticks = [](const FILETIME& t) { return (ULONGLONG(t.dwHighDateTime) << 32) | t.dwLowDateTime; };
    // For example, 15,000,000 ticks become 1,500,000 µs.
    return std::chrono::microseconds((ticks(kernel) + ticks(user)) / 10);  // 100 ns units
}

#else
#include <sys/resource.h>

std::chrono::microseconds processCpuTime() {
    rusage usage{};
    if (getrusage(RUSAGE_SELF, &usage) != 0) return {};
    auto micros = [](const timeval& t) { return std::int64_t(t.tv_sec) * 1000000 + t.tv_usec; };
    return std::chrono::microseconds(micros(usage.ru_utime) + micros(usage.ru_stime));
}
#endif
