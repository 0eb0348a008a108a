/*
 * Puts the calls that differ between Windows and POSIX behind one interface: environment lookup,
 * local time, the per-user data folder and restricting a file to its owner. userDataFolder builds
 * on env; the others stand alone.
 */
#include "platform.h"

#include <cstdlib>

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace mfe_emu::platform {

std::string env(const char* name) {
#ifdef _WIN32
    // The wide environment: a profile folder with accented letters survives, which the ANSI
    // copy would turn into question marks.
    const std::wstring wideName(name, name + std::char_traits<char>::length(name));
    const wchar_t* value = _wgetenv(wideName.c_str());  // NOLINT(concurrency-mt-unsafe): read-only use
    if (!value || !*value) return {};
    // The first call measures the UTF-8 length including the terminator. size>0?size:1 keeps the
    // buffer non-empty if that call fails, and the resize drops the terminator.
    const int size = WideCharToMultiByte(CP_UTF8, 0, value, -1, nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<std::size_t>(size > 0 ? size : 1), '\0');
    WideCharToMultiByte(CP_UTF8, 0, value, -1, utf8.data(), size, nullptr, nullptr);
    utf8.resize(std::char_traits<char>::length(utf8.c_str()));
    return utf8;
#else
    const char* value = std::getenv(name);  // NOLINT(concurrency-mt-unsafe): read-only use
    return value ? std::string(value) : std::string();
#endif
}

std::tm localTime(std::time_t t) {
    std::tm result{};
#ifdef _WIN32
    // The reentrant variants write into result rather than a shared static buffer; their argument
    // orders differ.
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
    // With HOME unset as well, this yields /.local/share/mfe-emulador.
    if (base.empty()) base = env("HOME") + "/.local/share";
    return base + "/mfe-emulador";
#endif
}

bool makeOwnerOnlyFile(const std::string& path) {
#ifdef _WIN32
    (void)path;
    return true;
#else
    // O_NOFOLLOW refuses a symbolic link at the path, and without O_TRUNC existing content is
    // kept. The mode applies only on creation, so fchmod narrows an existing file too.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (fd < 0) return false;
    const bool ok = ::fchmod(fd, S_IRUSR | S_IWUSR) == 0;
    ::close(fd);
    return ok;
#endif
}

}  // namespace mfe_emu::platform
