#pragma once

#include <QLibrary>
#include <QString>
#include <array>
#include <memory>

#include "device/device_access.h"

// The maker's driver library, loaded by full path and bound by name. Calls go straight to the bound
// functions; a function the library does not export answers with a text (without "|") that names it.
class DriverLibrary : public DeviceAccess {
public:
    enum class LoadOutcome {
        Loaded,       // the library loaded; some exports may still be missing
        FileMissing,  // no file at the path
        LoadFailed,   // the file exists but the system could not load it
    };

    DriverLibrary();
    ~DriverLibrary() override;
    DriverLibrary(const DriverLibrary&) = delete;
    DriverLibrary& operator=(const DriverLibrary&) = delete;

    // Frees an earlier load first, then loads the file at path and binds the seventeen functions.
    LoadOutcome load(const QString& path);
    void unload();
    bool isLoaded() const;
    bool isBound(MfeFunction function) const;
    QString loadError() const { return m_loadError; }

    QByteArray call(MfeFunction function, std::int32_t numeroSessao, const QList<MfeArg>& args) override;
    QString accessMode() const override { return QStringLiteral("DLL"); }

private:
    std::unique_ptr<QLibrary> m_library;
    std::array<QFunctionPointer, kMfeFunctionCount> m_bound{};
    QString m_fileName;
    QString m_loadError;
};
