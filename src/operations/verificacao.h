#pragma once

#include <QDateTime>
#include <QList>
#include <QStringList>
#include <optional>

#include "core/status_listing.h"

// Whether a device looks healthy, judged from its answers: the rules the report's summary and the
// command line's check share.
namespace verificacao {

enum class Estado { Ok, Atencao, Falha };

struct Limites {
    int horasSemTransmissao = 24;  // a last transmission older than this is worth a look
    int diasCertificado = 30;      // a certificate that expires within this many days, or has expired
};

struct Entrada {
    bool comunicou = false;  // the device query was answered with "08000"
    // The operational status as label/value pairs, from whichever layout answered; nothing when
    // neither did.
    std::optional<QList<CampoStatus>> status;
    QDateTime agora;
    Limites limites;
};

struct Veredito {
    Estado estado = Estado::Ok;
    QStringList motivos;  // one sentence per finding, the gravest first
};

Veredito verifica(const Entrada& entrada);

// "OK", "ATENÇÃO", "FALHA".
QString nomeDoEstado(Estado estado);

}  // namespace verificacao
