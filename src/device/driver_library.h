#pragma once

#include <QLibrary>
#include <QString>
#include <array>
#include <memory>
#include <shared_mutex>

#include "device/device_access.h"

// The maker's driver library, loaded by full path and bound by name. Calls go straight to the bound
// functions; a function the library does not export answers with a text (without "|") that names it.
//
// A maker's library keeps state from its own load on, and closing it unmaps it: no call may ever run
// on a freed library. So a call holds the load for as long as it runs, and a load or unload asked for
// meanwhile is refused (CallRunning) rather than waited for; the caller never asks while a call runs.
// Keep one object per library file in the process: QLibrary objects on one file share one handle, and
// an unload through another of them would free the library under this one.
class DriverLibrary : public DeviceAccess {
public:
    enum class LoadOutcome {
        Loaded,       // the library loaded; some exports may still be missing
        FileMissing,  // no file at the path; an earlier load stays as it was
        LoadFailed,   // the file exists but the system could not load it; nothing is loaded now
        CallRunning,  // a call is running: nothing was freed or loaded
    };

    DriverLibrary();
    ~DriverLibrary() override;
    DriverLibrary(const DriverLibrary&) = delete;
    DriverLibrary& operator=(const DriverLibrary&) = delete;

    // When the file exists: frees an earlier load first, so that the library is mapped afresh and
    // starts from its own initial state, then loads the file at path and binds the seventeen functions.
    LoadOutcome load(const QString& path);
    // False while a call is running: the load stays.
    bool unload();
    bool isLoaded() const;
    bool isBound(MfeFunction function) const;
    QString loadError() const { return m_loadError; }

    QByteArray call(MfeFunction function, std::int32_t numeroSessao, const QList<MfeArg>& args) override;
    // A function the library does not export (or no library loaded) is SemBiblioteca; an empty
    // text from the library is SemResposta.
    DeviceAnswer answer(MfeFunction function, std::int32_t numeroSessao, const QList<MfeArg>& args) override;
    QString accessMode() const override { return QStringLiteral("DLL"); }

private:
    void release();  // with m_mutex held alone
    // The bound function called with the arguments its signature takes; with m_mutex held shared.
    static QByteArray chamaVinculada(QFunctionPointer fn, MfeFunction function, std::int32_t sessao,
                                     const QList<MfeArg>& args);

    // Shared by the running call, held alone while the library is loaded or freed.
    mutable std::shared_mutex m_mutex;
    std::unique_ptr<QLibrary> m_library;
    // A slot for every function of the table; only the program's own are ever bound.
    std::array<QFunctionPointer, std::size(mfe_table::kFunctions)> m_bound{};
    QString m_fileName;
    QString m_loadError;
};
