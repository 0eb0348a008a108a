#pragma once

#include <QString>
#include <QStringList>
#include <memory>

#include "core/falha_chamada.h"
#include "core/start_options.h"

class DeviceAccess;
class ProfileFile;

// The way to the device for one access mode, as a program without a window opens it: the loaded
// driver library or the Integrador exchange, with what the mode says when the device does not answer.
struct Acesso {
    std::shared_ptr<DeviceAccess> device;  // null when the mode cannot reach a device
    QString msgFalhaComunicacao;
    // Why device is null: the mode is not chosen, the library is missing or does not load.
    QString erro;
    // SemBiblioteca when the library is missing or does not load; Nenhuma otherwise.
    FalhaChamada falha = FalhaChamada::Nenhuma;
};

// The folders the missing-library message names: none when the library is looked up beside the
// program only (the message then says so); installed, the folders meant for a library (the one for
// a vendor's library and the package's), not the program's own folder, though it is looked in first.
QStringList pastasDaDll(const QStringList& libraryFolders);

// Loads the driver library (by its standard name) from the first of the folders that holds it.
Acesso abreAcessoDll(const QStringList& libraryFolders);
// The Integrador exchange in root (its Input and Output folders).
Acesso abreAcessoIntegrador(const QString& root);
// The mode saved in the settings file, opened; the Integrador's root folder from the same file.
Acesso abreAcesso(ModoAcesso modo, const ProfileFile& settings, const QStringList& libraryFolders);

// The message of a library that exists but does not load.
QString msgErroCargaDll();
