#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

#include "core/falha_chamada.h"
#include "core/platform.h"
#include "core/start_options.h"

class DeviceAccess;
class DriverLibrary;

// How the device is reached in each access mode. The program gives the maker's driver library and the
// Integrador folders (standardDevices()); a test or another front end may give others. A part left
// empty is the standard one.
struct DeviceChoice {
    // The driver library the DLL mode loads (again, in place, on each choice of the mode) and calls.
    std::shared_ptr<DriverLibrary> driver;
    // The device of one call in Integrador mode, given the root folder.
    std::function<std::shared_ptr<DeviceAccess>(const QString& rootFolder)> integrador;
    // When set, takes every call in place of both (tests).
    std::shared_ptr<DeviceAccess> device;
    // Reads a library's version data; empty: the version is not read.
    std::function<std::optional<TEXEVersionData>(const QString& path)> versionReader;
};

// The maker's driver library and the Integrador exchange through its folders.
DeviceChoice standardDevices();

// The way to the device, one object for the window and the command line: the access mode, the driver
// library (loaded, and loaded again in place), the Integrador folder, the texts that explain a device
// that cannot be reached, and the loaded library's version. The window shows it and drives it from
// its radio group; a program without a window opens it once (abre).
class Acesso {
public:
    enum class Carga { Carregada, NaoEncontrada, Falhou, ChamadaEmCurso };

    // libraryFolders: where the library is looked for, the program's own folder first; settingsFile:
    // the window's settings (the saved mode, the Integrador folder).
    Acesso(QStringList libraryFolders, QString settingsFile, DeviceChoice devices = {});

    // For a program without a window: the mode, opened at once (the library loaded in DLL mode). A mode
    // that cannot be used then reaches no device (erro says why).
    void abre(ModoAcesso modo);
    // The same in Integrador mode over a folder given in place of the settings' one.
    void abreIntegrador(const QString& pasta);

    // The user's choice: written to the settings file, then the failure text follows the mode and, in
    // DLL mode, the standard library is the one to load (carregaDll). False when the settings file could
    // not be written: the mode is taken, the rest stays as it was.
    bool escolhe(ModoAcesso modo);
    // Loads the library of that file name from the first library folder that holds it, freeing an
    // earlier load first; on anything but Carregada, no library is in use (calls go to the Integrador).
    Carga carregaDll(const QString& nome);
    // No mode can be chosen in this run (a window started with arguments), yet the calls that go
    // without the access check still go: the failure text follows the way they take.
    void semEscolha();

    ModoAcesso modo() const { return m_modo; }
    // The driver library calls go to; empty while they go to the Integrador exchange.
    QString dllCarregada() const { return m_dllCarregada; }
    // What a busy or unreachable device is explained with in the current mode.
    QString msgFalhaComunicacao() const { return m_msgFalha; }
    // The loaded library's version ("" when it has no version data); nothing when none was read.
    std::optional<QString> versaoDll() const { return m_versaoDll; }
    // The Integrador's root folder: the one given, else the settings file's, read now (it may change
    // between two calls).
    QString pastaIntegrador() const;
    const QString& arquivoConfig() const { return m_arquivoConfig; }
    // The folders the missing-library message names.
    QStringList pastasDaDll() const;

    // Why a call may not go in the chosen mode (the window's access check); nothing: it may.
    std::optional<QString> recusa() const;
    // Opened for a program without a window: why no device can be reached; empty when one can.
    QString erro() const;
    // The device a call goes to now: the library while one is in use, else the Integrador exchange;
    // null when an access opened without a window reaches none.
    std::shared_ptr<DeviceAccess> dispositivo() const;
    // The mode the calls go by, as the journal and the report name it ("DLL", "INTEGRADOR"); empty when
    // no device is reached.
    QString modoDasChamadas() const;
    // The kind of failure of a call that could not be made: SemBiblioteca when the library is
    // missing or does not load; Nenhuma otherwise (no mode chosen, or a device is reached).
    FalhaChamada falha() const;

private:
    QStringList m_libraryFolders;
    QString m_arquivoConfig;
    DeviceChoice m_devices;
    ModoAcesso m_modo = ModoAcesso::Nenhum;
    QString m_dllCarregada;
    QString m_msgFalha;
    std::optional<QString> m_versaoDll;
    QString m_pastaIntegrador;  // given in place of the settings' one
    QString m_erroCarga;        // why the last load left no library in use
    bool m_semJanela = false;   // opened by abre: a mode that cannot be used reaches no device
};

// The folders the missing-library message names: none when the library is looked up beside the
// program only (the message then says so); installed, the folders meant for a library (the one for
// a vendor's library and the package's), not the program's own folder, though it is looked in first.
QStringList pastasDaDll(const QStringList& libraryFolders);

// The message of a library that exists but does not load.
QString msgErroCargaDll();
