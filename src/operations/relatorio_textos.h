#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>
#include <utility>

#include "core/resposta.h"
#include "operations/relatorio.h"

// The report's words for what it found: the failure kinds and the summary's lines, shared by its page
// and its JSON.
namespace relatorio {

// The report's calls, in their order: the query, the status in both layouts, the log.
const QStringList& titulosDosPassos();

// The kind in a few words, as a table cell shows it: "MFE ocupado", "sem resposta", ...; the access
// mode ("DLL", "INTEGRADOR") names what is missing.
QString nomeDaFalha(const QString& falha, const QString& modo);
// What the kind means and what to look at, in a sentence or two, for a call of the report.
QString textoDaFalha(const QString& falha, const Ambiente& ambiente, const std::optional<Resposta>& resposta);

// The summary: the device's state, pending CF-e, last transmission, certificate expiry, the health
// check's verdict and the journal's failures, as label and value, always in this order.
QList<std::pair<QString, QString>> linhasDoResumo(const Fatos& fatos);
// The device's state in words: how the query went, and the block state of the status.
QString estadoDoMfe(const Fatos& fatos);

}  // namespace relatorio
