#pragma once

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <optional>

#if defined(Q_OS_WIN)
#include <windows.h>
#else
#include <dlfcn.h>
#endif

// Whether the library file is mapped into this process right now, read from the process's own map of
// memory; nullopt where the system offers no such map.
inline std::optional<bool> isLibraryMapped(const QString& path) {
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly)) return std::nullopt;
    const QByteArray wanted = QFileInfo(path).canonicalFilePath().toLocal8Bit();
    if (wanted.isEmpty()) return false;
    // Each line ends with the path of the mapped file, if any.
    for (const QByteArray& line : maps.readAll().split('\n'))
        if (line.endsWith(' ' + wanted)) return true;
    return false;
}

// Controls the stand-in driver library the program has loaded, through a handle of its own taken
// only for the time of one use and only on a library already loaded (a QLibrary on the same file
// would share the program's handle, and its unload would close the program's load). Used while the
// program holds no load, it stops the test.
class TestDriverControl {
    template <typename Fn, typename... Args>
    auto with(const char* name, Args... args) {
#if defined(Q_OS_WIN)
        HMODULE handle =
            GetModuleHandleW(reinterpret_cast<LPCWSTR>(QDir::toNativeSeparators(m_path).utf16()));
        if (!handle) qFatal("test driver not loaded");
        auto fn = reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(handle, name)));
#else
        void* handle = dlopen(QFile::encodeName(m_path).constData(), RTLD_NOW | RTLD_NOLOAD);
        if (!handle) qFatal("test driver not loaded");
        struct Release {
            void* handle;
            ~Release() { dlclose(handle); }
        } release{handle};
        auto fn = reinterpret_cast<Fn>(dlsym(handle, name));
#endif
        if (!fn) qFatal("test driver export %s missing", name);
        return fn(args...);
    }
    QString m_path;

public:
    explicit TestDriverControl(const QString& path) : m_path(path) {}
    void respond(const char* text) {
        with<void (*)(const char*)>("TestDriver_SetResponse", text);
    }
    void delayMs(int ms) {
        with<void (*)(int)>("TestDriver_SetDelayMs", ms);
    }
    // Calls since the program's current load.
    int calls() {
        return with<int (*)()>("TestDriver_Calls");
    }
    // While on, every call waits inside the library; inside() tells that one is waiting there.
    void hold(bool on) {
        with<void (*)(int)>("TestDriver_Hold", on ? 1 : 0);
    }
    bool inside() {
        return with<int (*)()>("TestDriver_Inside") != 0;
    }
};
