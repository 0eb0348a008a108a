/*
 * Texts for a device call that cannot go ahead: no access mode chosen, the driver library absent,
 * or the Integrador not running. Each opens with the same failure line.
 */
#pragma once

#include <QString>

#include "core/platform.h"

// Why a device call cannot go ahead in the current access mode.
inline QString msgModoNaoSelecionado() {
    return QStringLiteral("Falha na comunicação. \n\rO modo de acesso ainda não foi selecionado.");
}

// %1 takes the driver library's file name from the platform layer.
inline QString msgFalhaDll() {
    return QStringLiteral(
               "Falha na comunicação. \n\rVerifique se o DriverMFE versão 01.05.xx está instalado e \n\rse a "
               "DLL \"%1\" "
               "está presente no diretório do aplicativo.")
        .arg(platform::driverLibraryFileName());
}

inline QString msgFalhaIntegrador() {
    return QStringLiteral(
        "Falha na comunicação. \n\rVerifique se o DriverMFE versão 01.04.xx está instalado e \n\rse o "
        "Integrador está em "
        "execução.");
}
