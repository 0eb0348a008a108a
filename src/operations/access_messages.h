#pragma once

#include <QString>
#include <QStringList>

#include "core/platform.h"

// Why a device call cannot go ahead in the current access mode.
inline QString msgModoNaoSelecionado() {
    return QStringLiteral("Falha na comunicação. \n\rO modo de acesso ainda não foi selecionado.");
}

// Folders empty: the library is looked up in the program's folder only, which the message names as
// such; otherwise it names the folders where the library is looked up.
inline QString msgFalhaDll(const QStringList& pastas = {}) {
    const QString onde =
        pastas.isEmpty()
            ? QStringLiteral("no diretório do aplicativo")
            : QStringLiteral("em \"") + pastas.join(QStringLiteral("\" ou \"")) + QStringLiteral("\"");
    return QStringLiteral(
               "Falha na comunicação. \n\rVerifique se o DriverMFE versão 01.05.xx está instalado e \n\rse a "
               "DLL \"%1\" "
               "está presente %2.")
        .arg(platform::driverLibraryFileName(), onde);
}

inline QString msgFalhaIntegrador() {
    return QStringLiteral(
        "Falha na comunicação. \n\rVerifique se o DriverMFE versão 01.04.xx está instalado e \n\rse o "
        "Integrador está em "
        "execução.");
}

// The loaded library's version as the main page shows it.
inline QString textoVersaoDll(const QString& versao) {
    return QStringLiteral("Versão da DLL (64 bits): ") + versao;
}
