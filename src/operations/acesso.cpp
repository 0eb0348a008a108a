#include "operations/acesso.h"

#include <QFileInfo>

#include "core/platform.h"
#include "core/profile_file.h"
#include "core/program_folders.h"
#include "device/driver_library.h"
#include "device/integrador_exchange.h"
#include "operations/access_messages.h"

QStringList pastasDaDll(const QStringList& libraryFolders) {
    // Installed, the first folder is the programs' own (/usr/bin), no place for a library.
    return libraryFolders.size() > 1 ? libraryFolders.mid(1) : QStringList{};
}

QString msgErroCargaDll() {
    return QStringLiteral(
        "Atenção!!! Erro na carga da DLL.\n\rVerifique se DLL e o driver instalado são compatíveis.");
}

Acesso abreAcessoDll(const QStringList& libraryFolders) {
    Acesso a;
    a.msgFalhaComunicacao = msgFalhaDll(pastasDaDll(libraryFolders));
    const QString path = findInFolders(libraryFolders, platform::driverLibraryFileName());
    if (!QFileInfo::exists(path)) {
        a.erro = a.msgFalhaComunicacao;
        a.falha = FalhaChamada::SemBiblioteca;
        return a;
    }
    auto driver = std::make_shared<DriverLibrary>();
    if (driver->load(path) != DriverLibrary::LoadOutcome::Loaded) {
        a.erro = msgErroCargaDll();
        a.falha = FalhaChamada::SemBiblioteca;
        return a;
    }
    a.device = std::move(driver);
    return a;
}

Acesso abreAcessoIntegrador(const QString& root) {
    Acesso a;
    a.msgFalhaComunicacao = msgFalhaIntegrador();
    a.device = std::make_shared<IntegradorExchange>(root);
    return a;
}

Acesso abreAcesso(ModoAcesso modo, const ProfileFile& settings, const QStringList& libraryFolders) {
    switch (modo) {
        case ModoAcesso::Dll:
            return abreAcessoDll(libraryFolders);
        case ModoAcesso::Integrador:
            return abreAcessoIntegrador(integradorRootFolder(settings));
        case ModoAcesso::Nenhum:
            break;
    }
    Acesso a;
    a.msgFalhaComunicacao = a.erro = msgModoNaoSelecionado();
    return a;
}
