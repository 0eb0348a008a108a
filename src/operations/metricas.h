#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

#include "core/resposta.h"
#include "device/call_journal.h"

// The device's state for a metrics collector, in the Prometheus text exposition format (what
// node_exporter's textfile collector reads): the operational status in the MFE layout and the
// journal's failed calls. Every name starts with "mfe_" and carries its base unit; no sample has a
// timestamp (the collector refuses them).
namespace metricas {

// What one reading gathered.
struct Leitura {
    // The answer to the status query; nullopt when no device was reached (no library, no folders).
    std::optional<Resposta> status;
    std::optional<double> duracaoSegundos;  // how long the status query took
    QList<JournalEntry> diario;             // the journal's entries, in any order
};

// The failure kinds counted from the journal, in the order they are written.
const QStringList& tiposDeFalha();

// Whether the reading holds the device's status: it answered the query with its success code.
bool respondeu(const Leitura& leitura);

// The families, each with one "# HELP" and one "# TYPE" line before its samples, the last line
// ending with a line break. mfe_up is always there (0 without the status), and so are the journal's
// counts; the status' families only when the device gave a value that reads as one. The device's
// times are its local times, taken in this machine's zone. Label values are masked
// (mascara::texto).
QString exposicao(const Leitura& leitura);

}  // namespace metricas
