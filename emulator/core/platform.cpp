#include "platform.h"

#include <cstdlib>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace mfe_emu::platform {

namespace {

std::string env(const char* name) {
    const char* value = std::getenv(name);  // NOLINT(concurrency-mt-unsafe): read-only use
    return value ? std::string(value) : std::string();
}

}  // namespace

std::tm localTime(std::time_t t) {
    std::tm result{};
#ifdef _WIN32
    localtime_s(&result, &t);
#else
    localtime_r(&t, &result);
#endif
    return result;
}

std::string userDataFolder() {
#ifdef _WIN32
    std::string base = env("APPDATA");
    if (base.empty()) base = env("USERPROFILE");
    return base + "\\mfe-emulador";
#else
    std::string base = env("XDG_DATA_HOME");
    if (base.empty()) base = env("HOME") + "/.local/share";
    return base + "/mfe-emulador";
#endif
}

bool makeOwnerOnlyFile(const std::string& path) {
#ifdef _WIN32
    (void)path;
    return true;
#else
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (fd < 0) return false;
    const bool ok = ::fchmod(fd, S_IRUSR | S_IWUSR) == 0;
    ::close(fd);
    return ok;
#endif
}

}  // namespace mfe_emu::platform
