#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <optional>

#include "core/resposta.h"

// One health check of the device for monitoring, from its operational status in the MFE layout
// (which adds the pending CF-e count to the SAT layout's fields): the worst finding decides.
namespace verificacao {

// Ordered by weight: a finding of a heavier state wins.
enum class Estado { OK, UNKNOWN, WARNING, CRITICAL };

// The bound of a whole check, in seconds, unless the command line gives another.
inline constexpr int kTimeoutPadrao = 10;

struct Limites {
    int diasSemTransmissao = 3;  // WARNING when the last transmission is older than this
    int pendentes = 20;          // WARNING when more CF-e than this wait to be sent
    int diasCertificado = 30;    // WARNING when the certificate expires within this many days
};

// What the status measures, for the performance data; absent when the answer does not say.
struct Medidas {
    std::optional<int> pendentes;
    std::optional<double> diasSemTransmissao;  // since the last transmission, in days with a fraction
    std::optional<qint64> diasCertificado;     // to the certificate's expiry (negative: expired)
    std::optional<qint64> memoriaUsada;        // bytes
    std::optional<qint64> memoriaTotal;        // bytes
    QStringList detalhes;                      // the same facts, one line each, for people
};

// The health check's verdict (not an operation's Desfecho: it judges a status answer).
struct Veredito {
    Estado estado = Estado::OK;
    QStringList motivos;  // one per finding, heaviest first; empty when all is well
    Medidas medidas;
};

// agora: the present moment, as the device's clock would show it (the fields are its local times).
// A value the device cannot mean (a negative count or state, a last transmission more than a day
// ahead of agora) is, like an unreadable one, an UNKNOWN finding naming the field; a heavier
// finding of another field still decides.
Veredito avalia(const Resposta& status, const Limites& limites, const QDateTime& agora);

// The findings by failure kind (Resposta::falha, or what the text shows): the device answered its
// busy code: WARNING "MFE ocupado"; nothing came: CRITICAL "sem comunicação com o MFE"; the library
// or the Integrador folders are missing: UNKNOWN (the check cannot ask); unreadable: CRITICAL.
QString msgSemComunicacao();
QString msgOcupado();
// The finding of a check whose call did not come back within its bound: "sem resposta em N s".
QString msgSemResposta(int segundos);

// "OK", "WARNING", "CRITICAL", "UNKNOWN".
QString nome(Estado estado);
// The one-line summary monitoring systems show: "MFE OK - em operação", "MFE WARNING - a, b": the
// reasons heaviest first, in the order of the fields at equal weight. No ";" (monitoring engines
// take it for a separator): a reason's own becomes ",".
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

// The monitoring plugins' performance data (after "|"): pendentes, dias_sem_transmissao,
// dias_certificado and memoria_usada where the status gave them, with their warning thresholds,
// then duracao (the check's own seconds), always.
QString desempenho(const Veredito& resultado, const Limites& limites, double segundos);

}  // namespace verificacao
