#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <optional>

#include "core/resposta.h"
#include "device/device_request.h"

// One health check of the device for monitoring, from its operational status in the MFE layout
// (which adds the pending CF-e count to the SAT layout's fields): the worst finding decides.
namespace verificacao {

// Ordered by weight: a finding of a heavier state wins.
enum class Estado { OK, UNKNOWN, WARNING, CRITICAL };

struct Limites {
    int diasSemTransmissao = 3;  // WARNING when the last transmission is older than this
    int pendentes = 20;          // WARNING when more CF-e than this wait to be sent
    int diasCertificado = 30;    // WARNING when the certificate expires within this many days
};

// The health check's verdict (not an operation's Desfecho: it judges a status answer).
struct Veredito {
    Estado estado = Estado::OK;
    QStringList motivos;  // one per finding, heaviest first; empty when all is well
};

DeviceRequest pedido(const QString& codigo);
// agora: the present moment, as the device's clock would show it (the fields are its local times).
// A value the device cannot mean (a negative count or state, a last transmission more than a day
// ahead of agora) is, like an unreadable one, an UNKNOWN finding naming the field; a heavier
// finding of another field still decides.
Veredito avalia(const Resposta& status, const Limites& limites, const QDateTime& agora);

// The finding of a device that does not answer (or is busy): "sem comunicação com o MFE".
QString msgSemComunicacao();

// "OK", "WARNING", "CRITICAL", "UNKNOWN".
QString nome(Estado estado);
// The one-line summary monitoring systems show: "MFE OK - em operação", "MFE WARNING - ...".
QString resumo(const Veredito& resultado);

// What the check reads in a status answer (10000, MFE layout), for those who show it (the report):
// each value absent where the answer has none or it cannot be read.
struct Leitura {
    std::optional<int> estadoOperacao;  // 0 unblocked, 1 to 4 blocked, 10 violated
    std::optional<int> pendentes;       // CF-e waiting to be sent
    // The device's local time taken as this machine's zone; a null date-time: nothing sent yet.
    std::optional<QDateTime> ultimaTransmissao;
    std::optional<QDate> vencimentoCertificado;
};
Leitura leituraDoStatus(const Resposta& status);
// The operation state in words: "desbloqueado", "BLOQUEIO SEFAZ", "violado", "estado N".
QString nomeDoEstadoOperacao(int estado);

}  // namespace verificacao
