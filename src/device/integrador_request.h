#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <cstdint>

#include "device/mfe_function.h"

// The request file that the Integrador service reads from its Input folder.
namespace integrador_request {

// "<prefix><identificador>.xml", e.g. "ConsultarMFe00000001.xml".
QString fileName(const MfeFunctionInfo& method, QStringView identificador);

// The whole file: CRLF after every line, Windows-1252, no byte-order mark. The declaration names
// utf-8 although the bytes are Windows-1252: that is the form the service has always been given.
// Text values are escaped for XML and XML documents go into CDATA sections, so the file parses
// whatever the user typed. The method must be one the service offers (integradorMethod set).
QByteArray build(const MfeFunctionInfo& method, QByteArrayView identificador, std::int32_t numeroSessao,
                 const QList<MfeArg>& args);

}  // namespace integrador_request
