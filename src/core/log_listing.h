#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

// The device's log as the log page shows it. The device sends the log in Base64; its lines end in
// a line feed and carry UTF-8 text after a 24-character head (time stamp and source).

// The log's bytes from the answer's log field; nothing when the field is not Base64.
std::optional<QByteArray> decodificaLog(const QString& campo);

// The whole log, one line per log line, closed by a line of 54 hyphens.
QStringList linhasDoLog(const QByteArray& log);

// The last SuperLog block of the log, each line without its head and indented by three spaces,
// after an empty line; when the log holds no complete last block, the "not found" lines.
QStringList linhasDoSuperLog(const QByteArray& log);

// The line that closes the whole log.
QString linhaDeFechoDoLog();
